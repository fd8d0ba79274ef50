// Kit file services.
#pragma once
