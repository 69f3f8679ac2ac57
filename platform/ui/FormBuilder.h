#pragma once
// Windows from a description: a table of components (name, class, parent, properties, in the declared
// order) that the builder creates under a form, names, lays out and hands back by name. The window
// class keeps the components as members with the described names and holds only its handlers:
//
//   const std::vector<TComponentDesc> kLayout = {
//       {"Panel", "QWidget", "", {{"layout", "form"}}},
//       {"NameEdit", "TOrmelDataEditor", "Panel", {{"label", "Наименование"}, {"DataField", "Name"}}},
//   };
//   TFormBuilder b(this);
//   b.AddDataSource("DS", &DS);
//   b.Build(kLayout);
//   b.Bind(NameEdit, "NameEdit");
//
// Properties are the Qt properties of the class, plus a few the builder reads itself: "layout" of a
// container ("v", "h", "form", "grid"), "label" (the row caption in a form layout), "row", "col",
// "rowSpan", "colSpan" (grid layouts), "stretch", and "DataSource"/"DataField" of data-aware editors.
#include "core/OrmelError.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QVariant>
#include <functional>
#include <vector>

class QObject;
class QWidget;

namespace ormel::db {
class TDataSource;
}

namespace ormel::ui {

struct TComponentDesc {
    QString Name;
    QString Class;
    QString Parent; // empty: the form itself
    std::vector<std::pair<QByteArray, QVariant>> Properties;
};

class TFormBuilder {
public:
    using TCreate = std::function<QWidget*(QWidget* AParent)>;
    // The classes a description may name; the platform's own are registered from the start.
    static void RegisterClass(const QString& AClassName, TCreate ACreate);
    static bool ClassRegistered(const QString& AClassName);

    explicit TFormBuilder(QWidget* AForm);
    void AddDataSource(const QString& AName, db::TDataSource* ASource);
    // Creates every component in order; raises for an unknown class or parent or a repeated name.
    void Build(const std::vector<TComponentDesc>& AComponents);

    QWidget* Find(const QString& AName) const { return FComponents.value(AName); }
    template <typename T> T* Get(const QString& AName) const
    {
        auto* c = dynamic_cast<T*>(Find(AName));
        if (!c)
            throw EOrmelError(QStringLiteral("Компонент \"%1\" не найден").arg(AName));
        return c;
    }
    template <typename T> void Bind(T*& AMember, const QString& AName) const { AMember = Get<T>(AName); }

private:
    void Place(QWidget* AChild, QWidget* AParent, const TComponentDesc& ADesc);
    QWidget* FForm;
    QMap<QString, QWidget*> FComponents;
    QMap<QString, db::TDataSource*> FSources;
};

} // namespace ormel::ui
