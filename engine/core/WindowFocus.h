// WindowFocus.h: releases the captured cursor and the input callbacks when the window
// loses focus, and captures again on the first button event inside the window after it
// regains focus. Depends on Mouse.h; the window system is reached through
// WindowFocus::Platform, so the state machine runs without a window in tests.
#pragma once

struct GLFWwindow;

class WindowFocus {
public:
    enum class State {
        Captured,       // cursor disabled, key, button and cursor callbacks installed
        Released,       // cursor free, no input callbacks, mouse inactive
        AwaitingClick,  // only the recapture callback is installed
    };

    // The window-system operations the focus handling needs.
    class Platform {
    public:
        virtual ~Platform() = default;
        // The focus as the window system holds it now, not as an event reported it.
        virtual bool hasFocus(GLFWwindow* window) = 0;
        virtual void setCursorCaptured(GLFWwindow* window, bool captured) = 0;
        // Key, mouse-button and cursor-position callbacks of the input state.
        virtual void installInputCallbacks(GLFWwindow* window) = 0;
        virtual void removeInputCallbacks(GLFWwindow* window) = 0;
        // The recapture callback in the mouse-button slot.
        virtual void installRecaptureCallback(GLFWwindow* window) = 0;
        virtual void windowSize(GLFWwindow* window, int& width, int& height) = 0;
        // Window coordinates: origin top left, y downward.
        virtual void cursorPosition(GLFWwindow* window, double& x, double& y) = 0;
    };

    explicit WindowFocus(Platform& platform);

    // Back to Captured: the state right after the window has been created.
    void reset();

    // A focus event. The window system sends lost-then-gained pairs that do not change
    // the focus (after the window opens and on every explicit focus change), so only a
    // change of the window's actual focus counts: anything else prints and releases nothing.
    // A real change writes "<window> focused: <0|1>" to standard output.
    void focusEvent(GLFWwindow* window, int reportedFocus);

    // A mouse-button event while awaiting the click: captures again when the cursor is
    // inside the window (borders included). The event itself is not delivered.
    void recaptureEvent(GLFWwindow* window);

    State state() const { return current; }

private:
    Platform& platform;
    State current = State::Captured;
    bool focused = true;
};
