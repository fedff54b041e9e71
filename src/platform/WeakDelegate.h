#pragma once

#include <QObject>
#include <QPointer>

// A delegate or data source held weakly: the interface is handed out only while the QObject it
// lives in still exists, so a caller never calls into a screen that has gone. Delegates that are
// not QObjects cannot be watched and are not held at all.
//
//     WeakDelegate<ImagePickerDelegate> m_delegate;
//     m_delegate = delegate;                        // set
//     if (ImagePickerDelegate *d = m_delegate.get()) // use
//         d->imagePickerControllerDidCancel(this);
template<typename Interface>
class WeakDelegate
{
public:
    // No delegate.
    WeakDelegate() = default;
    // Holds `delegate`, watching the QObject it is.
    WeakDelegate(Interface *delegate) { reset(delegate); } // NOLINT: assignment from a plain pointer is the point

    // Holds the interface that `object` implements (none when it implements none), watching `object`.
    [[nodiscard]] static WeakDelegate fromObject(QObject *object)
    {
        WeakDelegate held;
        held.m_interface = dynamic_cast<Interface *>(object);
        if (held.m_interface)
            held.m_object = object;
        return held;
    }

    // Holds `delegate`, watching the QObject it is; null or a non-QObject clears it.
    void reset(Interface *delegate = nullptr)
    {
        m_object = dynamic_cast<QObject *>(delegate);
        m_interface = m_object ? delegate : nullptr;
    }

    // The delegate while its object lives, else null.
    [[nodiscard]] Interface *get() const { return m_object ? m_interface : nullptr; }
    // The object the delegate lives in, while it lives.
    [[nodiscard]] QObject *object() const { return m_object.data(); }
    // Whether a delegate is held and still alive.
    explicit operator bool() const { return get() != nullptr; }

private:
    QPointer<QObject> m_object;
    Interface *m_interface = nullptr;
};
