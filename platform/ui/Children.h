#pragma once

// The widgets and objects below a parent that are of one of our classes.
//
// Our widget classes carry no meta-object of their own, and Qt's findChild/findChildren match by meta-object:
// asked for a dock panel they hand back every frame below the form (a label included), and reading a
// panel's members from a label reads past its end.

#include <QObject>
#include <QString>
#include <vector>

namespace ormel::ui {

template <class T> std::vector<T*> ChildrenOf(const QObject& AParent, Qt::FindChildOptions AOptions = Qt::FindChildrenRecursively)
{
    std::vector<T*> r;
    for (QObject* o : AParent.findChildren<QObject*>(AOptions))
        if (auto* c = dynamic_cast<T*>(o))
            r.push_back(c);
    return r;
}

// The first of that class under that name (any name when AName is null), as findChild would give it.
template <class T>
T* ChildOf(const QObject& AParent, const QString& AName = QString(), Qt::FindChildOptions AOptions = Qt::FindChildrenRecursively)
{
    const QList<QObject*> all
        = AName.isNull() ? AParent.findChildren<QObject*>(AOptions) : AParent.findChildren<QObject*>(AName, AOptions);
    for (QObject* o : all)
        if (auto* c = dynamic_cast<T*>(o))
            return c;
    return nullptr;
}

} // namespace ormel::ui
