/*
 * Keeps one camera permission for the run. A request settles an undecided status from the set user
 * choice, then answers through Dispatch::globalAsync rather than inline.
 */
#include "platform/ImagePickerCameraAccess.h"

#include "platform/Dispatch.h"

ImagePickerCameraAccess &ImagePickerCameraAccess::shared()
{
    static ImagePickerCameraAccess access;
    return access;
}

ImagePickerCameraAccess::Status ImagePickerCameraAccess::status() const
{
    return m_status;
}

void ImagePickerCameraAccess::setStatus(Status status)
{
    m_status = status;
}

void ImagePickerCameraAccess::requestAccess(std::function<void(bool granted)> answer)
{
    ++m_requests;
    // Only an undecided status is settled. Once Denied, Restricted or Authorized, later requests
    // repeat it without consulting the user choice.
    if (m_status == Status::NotDetermined)
        m_status = m_userChoice ? Status::Authorized : Status::Denied;
    const bool granted = m_status == Status::Authorized;
    Dispatch::globalAsync([answer = std::move(answer), granted] {
        // A null callback is skipped, but the request is still counted and the status still
        // settled.
        if (answer)
            answer(granted);
    });
}

void ImagePickerCameraAccess::setUserChoice(bool allow)
{
    m_userChoice = allow;
}

int ImagePickerCameraAccess::requestCount() const
{
    return m_requests;
}

bool ImagePickerCameraAccess::isCameraAvailable() const
{
    return m_cameraAvailable;
}

void ImagePickerCameraAccess::setCameraAvailable(bool available)
{
    m_cameraAvailable = available;
}
