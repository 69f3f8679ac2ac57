/*
 * Builds and hands out in-memory lists of states, each a filtered copy of the reference book
 * SpStateCDS. The lists sit in one map that lives for the whole run; a list is made with its two
 * fields on first request, and CreateSpStateMemDS later fills it with the rows its filter lets
 * through. The object and contract filters depend on the flags in SystemConsts, so those have to
 * be read before the build. A later change of a flag or of the book reaches a list at the next
 * build.
 */
#include "client/services/rights/StateLists.h"

#include "client/foundation/OrmelMemDataSet.h"
#include "client/services/core/Services.h"
#include "client/services/core/SystemConsts.h"
#include "core/OrmelError.h"

#include <map>
#include <memory>

namespace ormel::client::services {

namespace {

std::map<QString, std::unique_ptr<TOrmelMemDataSet>>& Lists()
{
    static std::map<QString, std::unique_ptr<TOrmelMemDataSet>> lists;
    return lists;
}

TOrmelMemDataSet& List(const QString& AName)
{
    // The name is checked before the map is touched, because operator[] would add an entry for an
    // unknown name.
    if (!SpStateMemDSNames().contains(AName))
        throw EOrmelError(QStringLiteral("Неизвестный список состояний: ") + AName);
    // The map owns each dataset through a pointer and a rebuild reuses the object, so a reference
    // given out earlier stays valid.
    auto& ds = Lists()[AName];
    if (!ds) {
        ds = std::make_unique<TOrmelMemDataSet>();
        ds->SetName(AName);
        ds->AddField(QStringLiteral("ID"), TFieldType::ftInteger, 0);
        ds->AddField(QStringLiteral("Name"), TFieldType::ftString, 255);
    }
    return *ds;
}

} // namespace

const QStringList& SpStateMemDSNames()
{
    static const QStringList names {QStringLiteral("SpStateObjMemDS"), QStringLiteral("SpStateSubjMemDS"),
        QStringLiteral("SpStateDogMemDS"), QStringLiteral("SpStateNalogMemDS"), QStringLiteral("SpStateCMCMemDS")};
    return names;
}

QString SpStateMemDSFilter(const QString& AName)
{
    const TSystemConsts& c = SystemConsts();
    QStringList terms;
    // With UseState0ForObj alone off the text is "ID<>0"; with all three flags on there is no term
    // and the filter is empty.
    if (AName == QLatin1String("SpStateObjMemDS")) {
        if (!c.Flag(QStringLiteral("UseState21ForObj")))
            terms << QStringLiteral("ID<>21");
        if (!c.Flag(QStringLiteral("UseState0ForObj")))
            terms << QStringLiteral("ID<>0");
        if (!c.Flag(QStringLiteral("UseState5ForObj")))
            terms << QStringLiteral("ID<>5");
    } else if (AName == QLatin1String("SpStateSubjMemDS")) {
        terms << QStringLiteral("ID<>0") << QStringLiteral("ID<>5");
    } else if (AName == QLatin1String("SpStateDogMemDS")) {
        terms << QStringLiteral("ID<>5");
        if (!c.Flag(QStringLiteral("UseState0ForDog")))
            terms << QStringLiteral("ID<>0");
    } else if (AName == QLatin1String("SpStateNalogMemDS")) {
        // The "or" group is one term. "and" binds tighter, so a second term here would need
        // brackets around the whole group.
        terms << QStringLiteral("(ID = 5) or (ID = 4) or (ID = 3)");
    } else if (AName == QLatin1String("SpStateCMCMemDS")) {
        terms << QStringLiteral("(ID = 0) or (ID = 2) or (ID = 3)");
    }
    return terms.join(QStringLiteral(" and "));
}

void CreateSpStateMemDS()
{
    db::TDataSet& states = RefBookDataSet(QStringLiteral("SpStateCDS"));
    // The destructor runs on return and on an exception alike, so the shared book does not stay
    // filtered for its other readers.
    struct TUnfilter {
        db::TDataSet& DS;
        ~TUnfilter()
        {
            DS.SetFiltered(false);
            DS.SetFilter(QString());
        }
    } unfilter {states};
    states.SetFiltered(false);
    states.SetFilter(QString());
    for (const QString& name : SpStateMemDSNames()) {
        TOrmelMemDataSet& list = List(name);
        if (list.Active())
            list.Close();
        list.Open();
        const QString filter = SpStateMemDSFilter(name);
        // From the second list on, the filter of the list before is still in force here. The
        // switch is therefore set both ways: an empty text turns it off and all states are copied.
        states.SetFilter(filter);
        states.SetFiltered(!filter.isEmpty());
        for (states.First(); !states.Eof(); states.Next())
            list.AppendRecord(
                {states.FieldByName(QStringLiteral("ID")).Value(), states.FieldByName(QStringLiteral("Name")).Value()});
        list.First();
    }
}

db::TDataSet& SpStateMemDS(const QString& AName)
{
    return List(AName);
}

} // namespace ormel::client::services
