#pragma once

#include <string>

namespace twinstalks {

// What a test of the desktop program's real window watches, so that it waits for the state it
// checks instead of for a fixed time (which a loaded machine outlasts): with TWINSTALKS_WATCH=DIR
// in its environment the program keeps, in DIR,
//   status       "frames N" (steps of game time so far) and "scenes A,B" (the scene stack,
//                bottom first, named as the driver's dump names them), a few times a second;
//   picture.png  the window's last drawn picture, about twice a second.
// Both are replaced whole (written beside, then renamed), so a reader never sees half a file.
class WindowWatch {
public:
    explicit WindowWatch(std::string folder) : _folder(std::move(folder)) {}
    // The folder from the environment, "" when there is none.
    static std::string folderFromEnvironment();
    // After a frame that ran steps.
    void afterFrame(long frames);

private:
    void writeStatus(long frames);
    std::string _folder;
    long _nextStatus = 0;
    long _nextPicture = 0;
};

}  // namespace twinstalks
