/*
 * Lays out the editors and buttons for a detail row's link to an incoming or outgoing document,
 * and passes choosing and clearing on to the services. A single bool selects the three field
 * names, and all three operations take them from the same lookup, so the editors show the fields
 * that the services are told to change. Choosing and clearing do nothing when the row's data set
 * is null, closed or empty.
 */
#include "client/details/documents/DocLinkRows.h"

#include "client/details/attributes/TimeSlicedForm.h"
#include "client/services/data/ObjectRecords.h"
#include "client/services/openers/DocumentChooser.h"
#include "db/DataSet.h"

namespace ormel::client::details {

using namespace forms;

TDocLinkFields DocLinkFields(bool AIncoming)
{
    // The members point at string literals, which live as long as the program, so the result can
    // be copied and kept.
    return AIncoming ? TDocLinkFields {"DocsIn_ID", "NDocIn", "DDocIn"} : TDocLinkFields {"DocsOut_ID", "NDocOut", "DDocOut"};
}

TNode DocLinkRow(
    const QString& ACaption, TMemberRef ANumber, TMemberRef ADate, bool AIncoming, TMemberRef AChoose, TMemberRef ADelete)
{
    const TDocLinkFields f = DocLinkFields(AIncoming);
    return Row(ACaption,
        {
            Field(std::move(ANumber), f.Number).ReadOnly().WithStretch(1),
            Field(std::move(ADate), f.Date).OfKind(ui::TValueKind::vkDate).ReadOnly(),
            Button(std::move(AChoose), QStringLiteral("...")).WithHint(QStringLiteral("Привязать документ")),
            Button(std::move(ADelete), QStringLiteral("X")).WithHint(QStringLiteral("Удалить привязку к документу")),
        });
}

void ChooseDocLink(db::TDataSet* AOwner, db::TDataSet* ARow, db::TDataSet* ADocs, int AMode, int AReestr, bool AIncoming)
{
    if (!ARow || !ARow->Active() || ARow->IsEmpty())
        return;
    const TDocLinkFields f = DocLinkFields(AIncoming);
    services::TChooseDocument a;
    a.EditMode = AMode;
    a.Owner = AOwner;
    a.Master = ARow;
    a.Docs = ADocs;
    a.Reestr = AReestr;
    // Modes 1 and 7 open the chooser without the right to choose.
    a.Choose = AMode != 1 && AMode != 7;
    a.IDField = QString::fromLatin1(f.ID);
    a.NumberField = QString::fromLatin1(f.Number);
    a.DateField = QString::fromLatin1(f.Date);
    a.TypeField = QStringLiteral("DocType");
    services::ChooseDocument(a);
}

void ClearDocLink(db::TDataSet* ARow, bool AIncoming)
{
    // An ID that reads as 0 means there is no link to clear, so the service is not called.
    if (!ARow || !ARow->Active() || ARow->IsEmpty() || IntOf(ARow, QString::fromLatin1(DocLinkFields(AIncoming).ID)) == 0)
        return;
    const TDocLinkFields f = DocLinkFields(AIncoming);
    services::ClearDocLink(ARow, QString::fromLatin1(f.ID), QString::fromLatin1(f.Number), QString::fromLatin1(f.Date));
}

} // namespace ormel::client::details
