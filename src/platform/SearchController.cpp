/*
 * Runs a search as an overlay on the bar's window. The constructor links the SearchBar's
 * begin-editing, cancel and text signals to setActive and textChanged. setActive(true) builds or
 * reuses a full-window SearchPresentationView, moves the results screen's view and the bar's
 * content view into it, and focuses the field. While the search is on, each text change shows or
 * hides the results view by whether the text is empty, then calls the updater. setActive(false)
 * undoes the lifting, hides the overlay and keeps it for the next search. m_active is the flag
 * every step checks, so setActive sets it before moving focus.
 */
#include "platform/SearchController.h"

#include "platform/Screen.h"
#include "platform/SearchBar.h"
#include "platform/SearchResultsUpdating.h"
#include "platform/ViewController.h"
#include "platform/Window.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

#include <functional>

namespace {

// Covers the window while a search is on: the bar's colour behind the status bar and the lifted
// field, the screen underneath dimmed below; a tap on the dim ends the search.
class SearchPresentationView : public QWidget
{
public:
    // barTint fills the strip above the dim; tappedDim may be empty, which the release handler
    // checks before calling it.
    SearchPresentationView(QWidget *parent, QColor barTint, std::function<void()> tappedDim)
        : QWidget(parent)
        , m_barTint(std::move(barTint))
        , m_tappedDim(std::move(tappedDim))
    {
        setObjectName(QStringLiteral("searchPresentation"));
    }

    // Height of the top strip. Painting, hit testing and the field's placement in setActive all
    // use the same two values, so they line up.
    int barBottom() const { return Screen::statusBarHeight() + SearchBar::kHeight; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(QRect(0, 0, width(), barBottom()), m_barTint);
        // Everything below the strip gets translucent black; the results view, once visible, is a
        // child laid over it.
        painter.fillRect(QRect(0, barBottom(), width(), height() - barBottom()), QColor(0, 0, 0, 102));
    }
    // Accepting the press stops it reaching widgets under the overlay and makes this widget
    // receive the matching release.
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        event->accept();
        // Only releases at or below the strip end the search: a release at y = barBottom() counts,
        // one a point higher does not.
        if (event->position().y() >= barBottom() && m_tappedDim)
            m_tappedDim();
    }

private:
    QColor m_barTint;
    std::function<void()> m_tappedDim;
};

} // namespace

// The bar starts without a parent, so the destructor deletes it unless a widget adopted it. The
// results controller is parented to this object, so it is deleted with it.
SearchController::SearchController(ViewController *searchResultsController, QObject *parent)
    : QObject(parent)
    , m_searchBar(new SearchBar)
    , m_results(searchResultsController)
{
    if (m_results)
        m_results->setParent(this);
    // Focus moving into the lifted field can report editing again; setActive returns early when
    // the search is already on.
    connect(m_searchBar, &SearchBar::textDidBeginEditing, this, [this] { setActive(true); });
    connect(m_searchBar, &SearchBar::cancelButtonClicked, this, [this] { setActive(false); });
    connect(m_searchBar, &SearchBar::textChanged, this, &SearchController::textChanged);
}

SearchController::~SearchController()
{
    // The field goes back to its bar; the results screen's view goes with the presentation.
    if (m_active && m_searchBar)
        m_searchBar->restoreContentView();
    // When the overlay is already gone, data() gives null and the delete does nothing.
    delete m_presentation.data();
    // A bar that was put in a widget belongs to that widget and is left alone.
    if (m_searchBar && !m_searchBar->parent())
        delete m_searchBar.data();
}

SearchBar *SearchController::searchBar() const
{
    return m_searchBar;
}

ViewController *SearchController::searchResultsController() const
{
    return m_results;
}

SearchResultsUpdating *SearchController::searchResultsUpdater() const
{
    return m_updater.get();
}

void SearchController::setSearchResultsUpdater(SearchResultsUpdating *updater)
{
    m_updater.reset(updater);
}

bool SearchController::isActive() const
{
    return m_active;
}

QWidget *SearchController::presentationView() const
{
    // The overlay stays alive, hidden, after a search ends, so it is reported only while active.
    return m_active ? m_presentation.data() : nullptr;
}

void SearchController::setActive(bool active)
{
    // A call for the current state does nothing, and so does any call after the bar has been
    // destroyed.
    if (active == m_active || !m_searchBar)
        return;
    if (active) {
        // The bar's own window comes first and the key window is the fallback; with neither, the
        // search does not start and m_active stays false.
        Window *window = qobject_cast<Window *>(m_searchBar->window());
        if (!window)
            window = Window::keyWindow();
        if (!window)
            return;
        // Set first: lifting the field moves its focus, which reports the editing again.
        m_active = true;
        // A hidden overlay from an earlier search is reused only if it belongs to this window;
        // otherwise it is replaced with one sized and tinted for this window.
        if (!m_presentation || m_presentation->parentWidget() != window) {
            delete m_presentation.data();
            // The tap callback holds a guarded pointer, so a tap after this controller is gone
            // does nothing.
            QPointer<SearchController> self(this);
            m_presentation = new SearchPresentationView(window, m_searchBar->barTintColor(), [self] {
                if (self)
                    self->setActive(false);
            });
        }
        m_presentation->setGeometry(window->rect());
        window->addSubview(m_presentation);

        if (m_results) {
            QWidget *resultsView = m_results->view();
            // The results view fills the overlay and sits under the field, which is raised above
            // it below.
            resultsView->setParent(m_presentation);
            resultsView->setGeometry(m_presentation->rect());
            m_results->beginAppearanceTransition(true, false);
            m_results->endAppearanceTransition();
        }

        QWidget *content = m_searchBar->contentView();
        content->setParent(m_presentation);
        // The field sits just under the status bar, inside the painted strip, so the tint shows
        // only behind the status bar.
        content->setGeometry(0, Screen::statusBarHeight(), m_presentation->width(), SearchBar::kHeight);
        content->show();
        content->raise();
        m_searchBar->setShowsCancelButton(true);
        m_searchBar->textField()->setFocus(Qt::OtherFocusReason);
        // Runs after m_active is set, because it returns early while the search is off.
        updateResultsVisibility();
        emit activeChanged(true);
        if (SearchResultsUpdating *updater = m_updater.get())
            updater->updateSearchResultsForSearchController(this);
        return;
    }

    // m_active is cleared first, so updateResultsVisibility ignores any text change that the
    // clearing below reports.
    m_active = false;
    m_searchBar->resignFirstResponder();
    m_searchBar->setShowsCancelButton(false);
    m_searchBar->restoreContentView();
    // Skipped when the results view was never loaded.
    if (m_results && m_results->isViewLoaded()) {
        m_results->beginAppearanceTransition(false, false);
        m_results->view()->hide();
        m_results->endAppearanceTransition();
    }
    // Hidden, not deleted: the next setActive(true) in the same window reuses it.
    if (m_presentation)
        m_presentation->hide();
    m_searchBar->setText(QString());
    emit activeChanged(false);
}

void SearchController::textChanged()
{
    updateResultsVisibility();
    if (SearchResultsUpdating *updater = m_updater.get())
        updater->updateSearchResultsForSearchController(this);
}

void SearchController::updateResultsVisibility()
{
    // Until something is typed the dimmed screen shows through; then the results cover it.
    if (!m_active || !m_results || !m_results->isViewLoaded())
        return;
    m_results->view()->setVisible(!m_searchBar->text().isEmpty());
}
