// Kit sound services.
#pragma once
