// What the platform tells every node of the tree: focus, background, the back and close requests, a crash.
#pragma once

namespace razebrook
{

enum class Notification
{
    APP_FOCUS_OUT,  // the application or its window lost focus
    APP_FOCUS_IN,   // focus came back
    APP_BACKGROUND, // the system sent the application to the background
    APP_FOREGROUND, // it came back to the foreground
    BACK_REQUEST,   // the phone's back button, or Escape on desktop when nothing handled it
    CLOSE_REQUEST,  // the window's close button, SIGTERM or SIGINT
    CRASH,          // the previous run crashed; its record is waiting in the engine
};

[[nodiscard]] const char* notification_name(Notification what);

} // namespace razebrook
