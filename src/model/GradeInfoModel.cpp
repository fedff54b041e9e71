/*
 * Parses one store comment from a server object and derives the comment text's display height from
 * it.
 */
#include "model/GradeInfoModel.h"

#include "core/ControlUtil.h"
#include "core/DictionaryAdditional.h"
#include "model/RecordLayout.h"

GradeInfoModel::GradeInfoModel(const QJsonObject &dic)
    : BaseModel(dic)
{
    m_storeId = strForKey(dic, QStringLiteral("storeId"));
    m_storeName = strForKey(dic, QStringLiteral("storeName"));
    m_star = strForKey(dic, QStringLiteral("star"));
    m_content = strForKey(dic, QStringLiteral("content"));
    setContentHeight();
    m_time = strForKey(dic, QStringLiteral("time"));
    m_orderId = strForKey(dic, QStringLiteral("orderId"));
    m_imageURL = strForKey(dic, QStringLiteral("imageURL"));
    m_nickName = strForKey(dic, QStringLiteral("nickName"));
    setContentHeight();
}

GradeInfoModel GradeInfoModel::initWithDic(const QJsonObject &dic)
{
    return GradeInfoModel(dic);
}

void GradeInfoModel::setContentHeight(qreal)
{
    // Measures the text in a 14-point system font over the screen width minus 88, so a 375-wide
    // screen gives a width of 287. An empty comment gets 0 without measuring.
    m_contentHeight = isNonEmptyValue(m_content)
        ? ControlUtil::heightWithContent(m_content, RecordLayout::systemFont(14), RecordLayout::screenWidth() - 88)
        : 0.0;
}
