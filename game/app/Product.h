#pragma once

// The game's name and the word its files and folders go by, given to the engine and the
// platforms (which know no product of their own).
struct Product {
    static constexpr const char* TITLE = "Twin Stalks";
    static constexpr const char* FILE_NAME = "twinstalks";
    // The first word of the store file (files written before it was given keep reading).
    static constexpr const char* STORE_KIND = "twinstalks-store";
    // The version of the project (the project line of CMakeLists.txt): --version, the credits,
    // the package and the Windows resources all show this one.
    static const char* version();
};
