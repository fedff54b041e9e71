#pragma once

#include <QString>
#include <QWidget>

class QLineEdit;
class QPushButton;

// The content strip of a search bar: a left button, the search field with the voice button at
// its end, and the messages button. When the field gains and loses the keyboard it posts its
// bar's begin and end notifications and tells the page view through its signals.
class NavContentView : public QWidget
{
    Q_OBJECT
public:
    // The left button.
    QPushButton *addressBtn() const { return m_addressBtn; }
    // The search field.
    QLineEdit *searchField() const { return m_searchField; }
    // The voice-search button (clears the field while editing).
    QPushButton *voiceBtn() const { return m_voiceBtn; }
    // The messages button (cancels the editing while editing).
    QPushButton *msgBtn() const { return m_msgBtn; }

    // The key the keyboard shows for return (Qt::EnterKeyDefault unless a bar sets another).
    Qt::EnterKeyType returnKeyType() const;
    // Sets the key the keyboard shows for return.
    void setReturnKeyType(Qt::EnterKeyType type);

signals:
    // The search field began editing.
    void editingBegan();
    // The search field ended editing.
    void editingEnded();
    // The return key was pressed in the search field.
    void returnPressed();

protected:
    // A strip posting `beginNotification` and `endNotification`, its left button `leftWidth` wide.
    NavContentView(const QString &beginNotification, const QString &endNotification, int leftWidth, QWidget *parent);

    // Editing began: posts the begin notification and says so.
    void beginEditing();
    // Editing ended: posts the end notification and says so.
    void endEditing();

    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QString m_beginNotification;
    QString m_endNotification;
    int m_leftWidth = 0;
    QPushButton *m_addressBtn = nullptr;
    QLineEdit *m_searchField = nullptr;
    QPushButton *m_voiceBtn = nullptr;
    QPushButton *m_msgBtn = nullptr;
    bool m_editing = false;
};
