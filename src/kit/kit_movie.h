// Kit movie services.
#pragma once
