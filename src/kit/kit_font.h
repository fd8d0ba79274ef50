// Kit font services.
#pragma once
