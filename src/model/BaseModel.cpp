/*
 * The base constructor ignores its server object; subclasses read their own fields.
 */
#include "model/BaseModel.h"

#include <QJsonObject>

BaseModel::BaseModel(const QJsonObject &)
{
}
