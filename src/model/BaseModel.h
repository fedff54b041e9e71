#pragma once

class QJsonObject;

// Root of the records built from server JSON; it holds nothing itself.
class BaseModel
{
public:
    // An empty record.
    BaseModel() = default;
    // The base of building a record from a server object; the object is not read at this level.
    explicit BaseModel(const QJsonObject &dic);
    // Records are values and are copied freely.
    BaseModel(const BaseModel &) = default;
    // Records are values and are copied freely.
    BaseModel &operator=(const BaseModel &) = default;
    // Records are values and are moved freely.
    BaseModel(BaseModel &&) = default;
    // Records are values and are moved freely.
    BaseModel &operator=(BaseModel &&) = default;
    // Records are destroyed through the base.
    virtual ~BaseModel() = default;
};
