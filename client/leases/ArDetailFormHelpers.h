#pragma once
// What the source files of the lease card's detail forms share: the rows of a copied contract or object read
// into a copy of their own, the copy of a row's own data fields, a button put into a row of buttons, and the
// post of a row being edited.
#include "client/foundation/OrmelClientDataSet.h"
#include "client/services/core/Services.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/data/WorkingCopies.h"
#include "db/DataSet.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QString>
#include <QWidget>
#include <memory>

namespace ormel::client::leases::ardetail {

// The rows of the copied contract (or of a copied object) under AParam: a copy of the data module's
// dataset of their own, read only and freed with its provider copy on the server.
class TOldRows {
public:
    TOldRows(const char* ASource, const char* AParam, int AOldRowID)
    {
        auto& source = services::Services().DataSets().ClientDataSet(QString::fromLatin1(ASource));
        FOk = services::CloneClientDataSet(1, &source, FRows.get(), false, false)
            && services::OpenDataSetWithParam(FRows.get(), Variant(int32_t(AOldRowID)), QString::fromLatin1(AParam), true)
            && FRows->Active();
    }
    ~TOldRows() { services::FreeCDS(FRows); }
    TOrmelClientDataSet* operator->() const { return FRows.get(); }
    TOrmelClientDataSet* get() const { return FRows.get(); }
    bool Ok() const { return FOk && !FRows->IsEmpty(); }

private:
    std::unique_ptr<TOrmelClientDataSet> FRows = std::make_unique<TOrmelClientDataSet>();
    bool FOk = false;
};

// The copy's row takes the old row's values of its own data fields (not the read-only ones).
inline void CopyDataFields(const db::TDataSet& AFrom, db::TDataSet& ATo)
{
    for (db::TField* f : ATo.Fields()) {
        if (f->FieldKind() != db::TFieldKind::fkData || f->ReadOnly())
            continue;
        if (const db::TField* from = AFrom.FindField(f->FieldName()); from && !from->IsNull())
            f->SetValue(from->Value());
    }
}

inline QPushButton* AddButton(QHBoxLayout* ALayout, QWidget* AParent, const char* AName, const QString& ACaption)
{
    auto* b = new QPushButton(ACaption, AParent);
    b->setObjectName(QString::fromLatin1(AName));
    ALayout->addWidget(b);
    return b;
}

inline bool Posting(const db::TDataSet* ADataSet)
{
    return ADataSet && (ADataSet->State() == db::dsEdit || ADataSet->State() == db::dsInsert);
}

inline void PostIfEditing(db::TDataSet* ADataSet)
{
    if (Posting(ADataSet))
        ADataSet->Post();
}

} // namespace ormel::client::leases::ardetail
