#pragma once

#include "model/BaseModel.h"

#include <QJsonObject>
#include <QString>

// A comment (rating) on a store; also what the rating form sends.
// Server values are kept as text: a missing or null value reads as "".
class GradeInfoModel : public BaseModel
{
public:
    // An empty record, for filling by hand.
    GradeInfoModel() = default;
    // A record filled from one server object.
    explicit GradeInfoModel(const QJsonObject &dic);
    // The same as the constructor from a server object.
    [[nodiscard]] static GradeInfoModel initWithDic(const QJsonObject &dic);

    // Recomputes contentHeight from the comment text (the argument is ignored).
    void setContentHeight(qreal ignored = 0);
    // The layout height of the comment text; 0 without a text.
    qreal contentHeight() const { return m_contentHeight; }

    // The commented store.
    const QString &storeId() const { return m_storeId; }
    // Sets the commented store.
    void setStoreId(const QString &storeId) { m_storeId = storeId; }
    // The store's name.
    const QString &storeName() const { return m_storeName; }
    // Sets the store's name.
    void setStoreName(const QString &storeName) { m_storeName = storeName; }
    // The stars given, "1" to "5".
    const QString &star() const { return m_star; }
    // Sets the stars given, "1" to "5".
    void setStar(const QString &star) { m_star = star; }
    // The comment text.
    const QString &content() const { return m_content; }
    // Sets the comment text.
    void setContent(const QString &content) { m_content = content; }
    // The time of the comment.
    const QString &time() const { return m_time; }
    // Sets the time of the comment.
    void setTime(const QString &time) { m_time = time; }
    // The order the comment belongs to.
    const QString &orderId() const { return m_orderId; }
    // Sets the order the comment belongs to.
    void setOrderId(const QString &orderId) { m_orderId = orderId; }
    // The picture URL shown with the comment.
    const QString &imageURL() const { return m_imageURL; }
    // Sets the picture URL shown with the comment.
    void setImageURL(const QString &imageURL) { m_imageURL = imageURL; }
    // The commenter's nickname.
    const QString &nickName() const { return m_nickName; }
    // Sets the commenter's nickname.
    void setNickName(const QString &nickName) { m_nickName = nickName; }

private:
    QString m_storeId;
    QString m_storeName;
    QString m_star;
    QString m_content;
    QString m_time;
    QString m_orderId;
    QString m_imageURL;
    QString m_nickName;
    qreal m_contentHeight = 0.0;
};
