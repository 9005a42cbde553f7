// Input queries shared by screens.
#pragma once

class InputUtility {
public:
    // A key, the back key or a touch went down in this frame.
    static bool AnyKeyDown();
};
