#pragma once

#include <functional>

// Whether the app may use the camera, as the phone's privacy settings answer. The stand-in
// starts undecided and, when asked, answers with the choice set for the user (allow unless
// a test says otherwise), from a background thread as the phone does.
class ImagePickerCameraAccess
{
public:
    // The decision held for the camera.
    enum class Status { NotDetermined, Restricted, Denied, Authorized };

    // The camera permission of this run.
    static ImagePickerCameraAccess &shared();

    // The decision held now.
    Status status() const;
    // Sets the decision (tests; the phone's settings page in the product).
    void setStatus(Status status);
    // Asks the user; `answer` gets the choice on a background thread and the decision is kept.
    void requestAccess(std::function<void(bool granted)> answer);
    // The choice the user makes when asked (tests).
    void setUserChoice(bool allow);
    // How many times the user was asked.
    int requestCount() const;

    // Whether a camera exists on this device.
    bool isCameraAvailable() const;
    // Says whether a camera exists (tests).
    void setCameraAvailable(bool available);

private:
    ImagePickerCameraAccess() = default;
    Status m_status = Status::NotDetermined;
    bool m_userChoice = true;
    bool m_cameraAvailable = true;
    int m_requests = 0;
};
