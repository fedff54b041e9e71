#pragma once

#include <QPointer>
#include <QWidget>

class ViewController;

// The phone's window: a top-level widget the size of the screen. It shows the root
// controller's view, the modally presented screens above it, then widgets laid over
// everything (the launch advertisement), and on top the overlays (HUD, toast, alerts).
class Window : public QWidget
{
    Q_OBJECT
public:
    // A window the size of the screen; it becomes the key window when none is.
    explicit Window(QWidget *parent = nullptr);
    ~Window() override;

    // The window screens and overlays are shown in (the last made key that still exists), or nullptr.
    static Window *keyWindow();
    // Makes this the key window.
    void makeKeyWindow();
    // Makes this the key window and shows it.
    void makeKeyAndVisible();

    // The controller whose view fills the window, or nullptr.
    ViewController *rootViewController() const;
    // Replaces the root controller (the window owns it; the old one is deleted later).
    void setRootViewController(ViewController *controller);
    // The controller on top: the last one presented modally, or the root.
    ViewController *topViewController() const;

    // Adds a widget over the screens (below the overlays), brought to the front.
    void addSubview(QWidget *widget);
    // Brings a widget of the window to the front, keeping the overlays above it.
    void bringSubviewToFront(QWidget *widget);
    // Adds an overlay (HUD, toast, alert) that stays above everything else in the window.
    void addOverlay(QWidget *overlay);
    // Raises every overlay above the other widgets of the window.
    void raiseOverlays();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QPointer<ViewController> m_root;
    QList<QPointer<QWidget>> m_overlays;
};
