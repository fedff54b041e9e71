#pragma once

#include <QPointer>
#include <QWidget>

class QLineEdit;
class QPushButton;

// The content of the home bar: the city button, the search field, the voice button and the
// messages button. It tells the bar when the search field begins and ends editing
// ("MainBeginEdit" / "MainEndEdit") and the page view through its signals.
class NavLeftView : public QWidget
{
    Q_OBJECT
public:
    // The four controls laid out in a bar-wide strip.
    explicit NavLeftView(QWidget *parent = nullptr);

    // The city button, showing the current city.
    QPushButton *addressBtn() const { return m_addressBtn; }
    // The search field.
    QLineEdit *searchField() const { return m_searchField; }
    // The voice-search button (clears the field while editing).
    QPushButton *voiceBtn() const { return m_voiceBtn; }
    // The messages button (cancels the editing while editing).
    QPushButton *msgBtn() const { return m_msgBtn; }

    // The search field began editing: posts "MainBeginEdit".
    void editBegin();
    // The search field ended editing: posts "MainEndEdit".
    void editEnd();

signals:
    // The search field began editing.
    void editingBegan();
    // The search field ended editing.
    void editingEnded();
    // The return key was pressed in the search field.
    void returnPressed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QPushButton *m_addressBtn = nullptr;
    QLineEdit *m_searchField = nullptr;
    QPushButton *m_voiceBtn = nullptr;
    QPushButton *m_msgBtn = nullptr;
    bool m_editing = false;
};
