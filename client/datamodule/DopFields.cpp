/*
 * Reads one constant for each of the two extra address fields and puts its first part on that
 * field as the display label, in every listed dataset that has the field.
 */
#include "client/datamodule/DopFields.h"

namespace ormel::client::datasets {

namespace {

constexpr const char* kDopFieldDataSets[] = {"BuildCDS", "AdrCDS_", "UrFizCDS", "AppartCDS", "HistCDS_", "TreeCDS_", "ArendaCDS",
    "ArObjCDS_", "_SubArCDS", "ApPartsCDS", "LandCDS", "LArendaCDS", "_LSubArCDS", "ObjInfoCDS_", "AppartLandCDS", "ObjLandCDS",
    "NalogCDS", "LNalogCDS"};

} // namespace

std::span<const char* const> DopFieldDataSets()
{
    return kDopFieldDataSets;
}

void InitDopFields(TCatalogueDataSets& ASets, const std::function<QString(const QString& AWorkName)>& AConstant)
{
    const std::pair<const char*, const char*> settings[] = {{"AdrDopField1Show", "DopField1"}, {"AdrDopField2Show", "DopField2"}};
    for (const auto& [workName, field] : settings) {
        // Without AConstant the text is empty and splits into a single part, so the labels stay as
        // they are. Empty parts are kept: "|x" has two and sets an empty caption.
        const QStringList parts = (AConstant ? AConstant(QString::fromLatin1(workName)) : QString()).split(QLatin1Char('|'));
        // the second part is not used here
        if (parts.size() != 2)
            continue;
        // DataSet builds a listed dataset that does not exist yet, so one valid constant is enough
        // to create them all.
        for (const char* name : kDopFieldDataSets)
            if (db::TField* f = ASets.DataSet(QString::fromLatin1(name)).FindField(QString::fromLatin1(field)))
                f->SetDisplayLabel(parts[0]);
    }
}

} // namespace ormel::client::datasets
