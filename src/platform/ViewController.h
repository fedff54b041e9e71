#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class NavigationController;
class NavigationItem;
class QWidget;
class ViewTransition;
class Window;

// A screen controller: owns one root widget (its view), built on first use, and is told by
// its container when the view comes on screen and goes away. Containers (navigation
// controllers, the window, modal presentation) take ownership of the controllers they hold.
class ViewController : public QObject
{
    Q_OBJECT
public:
    // Where the controller stands in its appearance cycle.
    enum class AppearanceState { Disappeared, Appearing, Appeared, Disappearing };

    // A controller with no view yet.
    explicit ViewController(QObject *parent = nullptr);
    ~ViewController() override;

    // The root widget; the first call runs loadView() then viewDidLoad().
    QWidget *view();
    // Whether the view has been built.
    bool isViewLoaded() const;

    // Builds the view; the default is a plain white widget the size of the screen.
    virtual void loadView();
    // Called once after the view was built; screens lay out their widgets here.
    virtual void viewDidLoad();
    // Called before the view comes on screen.
    virtual void viewWillAppear(bool animated);
    // Called after the view came on screen.
    virtual void viewDidAppear(bool animated);
    // Called before the view leaves the screen.
    virtual void viewWillDisappear(bool animated);
    // Called after the view left the screen.
    virtual void viewDidDisappear(bool animated);

    // The screen's title (also the navigation item's title).
    QString title() const;
    // Sets the screen's title and its navigation item's title.
    void setTitle(const QString &title);
    // The items a navigation bar shows for this screen (title, bar items, back item).
    NavigationItem *navigationItem();

    // The nearest navigation controller among this controller's ancestors, or nullptr.
    NavigationController *navigationController() const;
    // The container holding this controller, or nullptr.
    ViewController *parentViewController() const;
    // The controllers this one contains.
    QList<ViewController *> childViewControllers() const;
    // Takes `child` into this container (and into its ownership); its view is placed by the container.
    void addChildViewController(ViewController *child);
    // Leaves the parent container; the caller then owns this controller.
    void removeFromParentViewController();
    // Called before the controller moves to another parent (nullptr when it leaves).
    virtual void willMoveToParentViewController(ViewController *parent);
    // Called after the controller moved to another parent (nullptr when it left).
    virtual void didMoveToParentViewController(ViewController *parent);

    // Shows `controller` modally over the whole window; does nothing while another is presented
    // here or when this controller is not in a window. The presented controller is owned here.
    void presentViewController(ViewController *controller, bool animated, std::function<void()> completion = {});
    // Dismisses the controller presented here (or, on a presented controller, itself).
    void dismissViewController(bool animated, std::function<void()> completion = {});
    // The controller presented by this one or one of its ancestors, or nullptr.
    ViewController *presentedViewController() const;
    // The controller that presented this one (or an ancestor of it), or nullptr.
    ViewController *presentingViewController() const;

    // Starts an appearance change of this controller and of the children it forwards it to.
    void beginAppearanceTransition(bool isAppearing, bool animated);
    // Ends the appearance change started last.
    void endAppearanceTransition();
    // Where the controller stands in its appearance cycle.
    AppearanceState appearanceState() const;
    // Whether the view is on screen (appeared and not disappearing).
    bool isVisible() const;

    // Whether the navigation bar is hidden while this screen is on top of a navigation stack.
    bool prefersNavigationBarHidden() const { return m_prefersBarHidden; }
    // Asks the navigation stack to hide its bar while this screen is on top (set in viewDidLoad).
    void setPrefersNavigationBarHidden(bool hidden) { m_prefersBarHidden = hidden; }
    // Whether the full-screen swipe back is turned off for this screen.
    bool isInteractivePopDisabled() const { return m_popDisabled; }
    // Turns the full-screen swipe back off (or on again) for this screen.
    void setInteractivePopDisabled(bool disabled) { m_popDisabled = disabled; }

    // The window the view is in, or nullptr.
    Window *window() const;
    // The controller owning `widget` as its view, or that of its nearest ancestor widget.
    static ViewController *controllerForView(QWidget *widget);

signals:
    // The title changed.
    void titleChanged(const QString &title);

protected:
    // Replaces the view (for loadView overrides); the controller owns it.
    void setView(QWidget *view);
    // The children an appearance change is passed on to (the default: children whose view is inside this view).
    virtual QList<ViewController *> childViewControllersForAppearance() const;

private:
    ViewController *presentationContext();
    void dismissPresented(bool animated, std::function<void()> completion);
    void finishPresentationTransition();

    QPointer<QWidget> m_view;
    bool m_loadingView = false;
    QString m_title;
    NavigationItem *m_navigationItem = nullptr;
    QPointer<ViewController> m_parent;
    QList<ViewController *> m_children;
    QPointer<ViewController> m_presented;
    QPointer<ViewController> m_presenting;
    QPointer<ViewTransition> m_presentTransition;
    AppearanceState m_appearance = AppearanceState::Disappeared;
    bool m_appearanceAnimated = false;
    bool m_prefersBarHidden = false;
    bool m_popDisabled = false;
};
