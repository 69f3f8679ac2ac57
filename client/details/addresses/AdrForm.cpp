/*
 * Shows a card's address rows in a grid with an editor panel and composes the card's one-line
 * address text from them. A static declaration and a layout tree describe the dataset, grid and
 * editors; the base form opens the rows and calls back into the overrides here to fill new rows
 * and switch editing. The main-address record is shared with the address page window, which is
 * told of it after the rows open. Saving posts the pending row, packs the rows as XML, has the
 * database turn the packet into text by the register's mask, and writes that text into the card.
 * Street and postal index carry validators, so the editors must be built before the hooks are set.
 */
#include "client/details/addresses/AdrForm.h"

#include "client/details/addresses/AddressPageWindow.h"
#include "client/forms/CardForm.h"
#include "client/forms/DetailForms.h"
#include "client/services/core/ConstEditors.h"
#include "client/services/core/Constants.h"
#include "client/services/core/Services.h"
#include "client/services/core/SprCommonRecord.h"
#include "client/services/data/RecordLookups.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/rights/Adm.h"
#include "db/DataSet.h"
#include "ui/Children.h"
#include "ui/DataEditor.h"
#include "ui/Dialogs.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelGrid.h"

#include <QStringEncoder>

namespace ormel::client::details {

ORMEL_REGISTER_DETAIL_FORM(T_AdrFrm);

namespace {

using Self = T_AdrFrm;
using namespace forms;

// Used when the register has no mask or only blanks in it. The text goes to the database function
// unchanged, and nothing here parses the braces or brackets.
const QString kDefaultMask = QStringLiteral("{[tG] [G], }{[tS] [S], }{д. [D], }{ [O]}");

// The tree is built once and shared by later windows; each node names the member that receives its
// editor, so a renamed member or field has to be changed here too. Fields with a list store the
// key, such as SpStreet_ID, and take the visible names from the named reference dataset.
const TNode& RowLayout()
{
    static const TNode n = Panel(TLayout::Form,
        {
            Field(ORMEL_MEMBER(AdrTypeDBLEdit), "SpAdrType_ID", QStringLiteral("Тип адреса")).List("SpAdrTypeCDS"),
            Field(ORMEL_MEMBER(GorodDBLEdit), "SpGorod_ID", QStringLiteral("Нас. пункт")).List("SpGorodCDS"),
            Row(QStringLiteral("Р-н города"),
                {
                    Field(ORMEL_MEMBER(RaiDBLEdit), "SpRai_ID").List("SpRaiCDS"),
                    Field(ORMEL_MEMBER(PostIndexDBEdit), "PostIndex", QStringLiteral("Индекс")),
                }),
            Field(ORMEL_MEMBER(StreetDBLEdit), "SpStreet_ID", QStringLiteral("Улица")).List("SpStreetCDS"),
            Row(QStringLiteral("Дом"),
                {
                    Field(ORMEL_MEMBER(DomDBEdit), "Dom"),
                    Field(ORMEL_MEMBER(LiteraDBEdit), "Litera", QStringLiteral("Лит.")),
                    Field(ORMEL_MEMBER(KorpusDBEdit), "Korpus", QStringLiteral("Корп.")),
                    Field(ORMEL_MEMBER(KvDBEdit), "Kv", QStringLiteral("Кв.")).WithHint(QStringLiteral("Квартира")),
                    Field(ORMEL_MEMBER(RoomDBEdit), "Room", QStringLiteral("К.")).WithHint(QStringLiteral("Комната")),
                }),
            Field(ORMEL_MEMBER(AdrOtherDBEdit), "AdrOther", QStringLiteral("Адр.ориентир")),
        });
    return n;
}

// One pass over the source characters, so an ampersand produced by an earlier replacement is not
// escaped a second time. For example, A&B comes out as A&amp;B and stays that way. The result can
// outgrow the reserved size, which only saves reallocations.
QString Escaped(const QString& AText)
{
    QString r;
    r.reserve(AText.size());
    for (QChar c : AText) {
        if (c == QLatin1Char('"'))
            r += QStringLiteral("&quot;");
        else if (c == QLatin1Char('&'))
            r += QStringLiteral("&amp;");
        else if (c == QLatin1Char('<'))
            r += QStringLiteral("&lt;");
        else if (c == QLatin1Char('>'))
            r += QStringLiteral("&gt;");
        else
            r += c;
    }
    return r;
}

} // namespace

// Inactive rows give an empty ROWDATA element, not an empty packet. Two rows, the second without a
// house number, give two ROW elements where the second simply has no Dom attribute.
QByteArray AddressPacket(db::TDataSet& ARows)
{
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1251\" standalone=\"yes\"?><ROWDATA>");
    if (ARows.Active()) {
        // The walk moves the dataset's own cursor, so the place is remembered first and the
        // controls are held off until it is restored; otherwise the grid and editors would follow
        // the loop through the rows.
        const db::TBookmark mark = ARows.GetBookmark();
        ARows.DisableControls();
        for (ARows.First(); !ARows.Eof(); ARows.Next()) {
            xml += QStringLiteral("<ROW");
            for (int i = 0; i < ARows.Fields().Count(); ++i) {
                const db::TField& f = *ARows.Fields()[i];
                if (f.IsNull())
                    continue;
                xml += QLatin1Char(' ') + f.FieldName() + QStringLiteral("=\"") + Escaped(f.AsString()) + QLatin1Char('"');
            }
            xml += QStringLiteral("/>");
        }
        if (mark.Assigned())
            ARows.GotoBookmark(mark);
        ARows.EnableControls();
    }
    xml += QStringLiteral("</ROWDATA>");
    QStringEncoder encoder("windows-1251");
    return encoder.isValid() ? QByteArray(encoder(xml)) : xml.toUtf8();
}

// The test works on trimmed text: 190000 with spaces around it passes, 19000 fails on its length,
// and 19000a fails in the digit loop.
bool PostIndexValid(const QString& AText)
{
    const QString t = AText.trimmed();
    if (t.isEmpty())
        return true;
    if (t.size() != 6)
        return false;
    for (QChar c : t)
        if (!c.isDigit())
            return false;
    return true;
}

// Made on the first call and handed to the base form by reference. The grid columns show names
// such as Street and Rai, while the editors of the layout write the keys behind them.
const TTimeSlicedDecl& T_AdrFrm::Decl()
{
    static const TTimeSlicedDecl d {.Alias = QStringLiteral("Adr"),
        .CurrentName = "Tek_AdrFrm",
        .DataSetName = "AdrCDS_",
        .Generator = QStringLiteral("Adr"),
        .Table = QStringLiteral("Adr"),
        .KindField = QStringLiteral("SpAdrType_ID"),
        .Caption = QStringLiteral("Адреса"),
        .AddCaption = QStringLiteral("Добавить адрес"),
        .DelCaption = QStringLiteral("Удалить адрес"),
        .CopyError = QStringLiteral("Ошибка импорта адресов для данного объекта!\r\n"),
        .CopyOnlyIntoEmpty = true,
        .Grid = {.StorageName = QStringLiteral("Адреса объекта"),
            .Columns = {{"AdrType", QStringLiteral("Тип"), 14}, {"CalcArea", QStringLiteral("Район/поселение"), 16},
                {"Gorod", QStringLiteral("Нас. пункт"), 16}, {"Rai", QStringLiteral("Район города"), 14},
                {"Street", QStringLiteral("Улица"), 20}, {"Dom", QStringLiteral("Дом"), 6},
                {"Litera", QStringLiteral("Литера"), 6}, {"Korpus", QStringLiteral("Корпус"), 6},
                {"Kv", QStringLiteral("Квартира"), 6}, {"Room", QStringLiteral("Комната"), 6},
                {"AdrOther", QStringLiteral("Адресный ориентир"), 20}, {"PostIndex", QStringLiteral("Индекс"), 7}}}};
    return d;
}

// Delegates first, so that FWindow exists by the time BuildAdrRows registers it.
T_AdrFrm::T_AdrFrm(QWidget* AParent)
    : T_AdrFrm(Decl(), false, AParent)
{
    setObjectName(QStringLiteral("_AdrFrm"));
    BuildAdrRows(RowLayout());
}

// Leaves the editors unbuilt: a derived constructor has to call BuildAdrRows with its own tree.
// OsnAdr is declared before FWindow and so is already null when the window object is made from it.
T_AdrFrm::T_AdrFrm(const TTimeSlicedDecl& ADecl, bool AAllLevels, QWidget* AParent)
    : TTimeSlicedForm(ADecl, AParent)
    , FWindow(std::make_unique<TAddressPageWindow>(*this, OsnAdr, AAllLevels))
{
}

// The editor members are null until BuildRows has run, so the hooks below must stay after it.
// RegisterAs gets a plain pointer, and the form goes on owning the window object.
void T_AdrFrm::BuildAdrRows(const forms::TNode& ARows)
{
    BuildRows(ARows);
    RegisterAs(FWindow.get());
    // Null is checked as an empty string and therefore accepted, which lets the user clear the
    // index.
    PostIndexDBEdit->OnValidate = [](QObject*, Variant& AValue, QString& AError, bool& AValid) {
        if (!PostIndexValid(AValue.IsEmptyOrNull() ? QString() : AValue.AsString())) {
            AValid = false;
            AError = QStringLiteral("Почтовый индекс должен состоять из 6 цифр!");
        }
    };
    // once the chosen street is in the row
    StreetDBLEdit->OnValidate = [this](QObject*, Variant&, QString&, bool&) {
        // Tied to this form as its context, so Qt drops the queued call if the form is destroyed
        // before it runs.
        QMetaObject::invokeMethod(
            this, [this] { MatchRaiToStreet(); }, Qt::QueuedConnection);
    };
}

void T_AdrFrm::MatchRaiToStreet()
{
    // The conditions are tested when the queued call runs, not when the street was typed; by then
    // the row may have left edit mode or lost its street.
    if (ViewMode() || !InEdit(CDS_) || IntOf(CDS_, QStringLiteral("SpStreet_ID")) == 0)
        return;
    services::AutoFillRaiByStreet(CDS_);
}

bool T_AdrFrm::EditorReadOnly(const QString& AName) const
{
    // An unknown name, or a child that is not a data editor, is reported as editable.
    if (auto* e = ui::ChildOf<ui::TOrmelDataEditor>(*this, AName))
        return e->ReadOnly();
    return false;
}

void T_AdrFrm::AfterOpen()
{
    FWindow->OpenMainAddress(CardForm, *CDS_, OsnAdr);
}

// The choice rests on the main record's ID and not on the flag passed in. With ID 0 the row gets
// type 0 and the default town; with ID 17, or with no main record at all, it gets type 1 and no
// town.
void T_AdrFrm::FillNewRow(bool)
{
    // the first address is the main one, in the default town; the others are additional
    if (OsnAdr && OsnAdr->ID == 0) {
        CDS_->FieldByName(QStringLiteral("SpAdrType_ID")).SetAsInteger(0);
        services::SetDefaultGorod(CDS_);
    } else
        CDS_->FieldByName(QStringLiteral("SpAdrType_ID")).SetAsInteger(1);
}

void T_AdrFrm::ApplyEditable(bool ARowEditable, bool)
{
    // The casts give the braced list a single element type; without them the lookup boxes and
    // plain editors would not deduce to one.
    for (ui::TOrmelDataEditor* e :
        {static_cast<ui::TOrmelDataEditor*>(AdrTypeDBLEdit), static_cast<ui::TOrmelDataEditor*>(GorodDBLEdit),
            static_cast<ui::TOrmelDataEditor*>(RaiDBLEdit), static_cast<ui::TOrmelDataEditor*>(StreetDBLEdit), PostIndexDBEdit,
            DomDBEdit, LiteraDBEdit, KorpusDBEdit, KvDBEdit, RoomDBEdit, AdrOtherDBEdit})
        e->SetReadOnly(!ARowEditable);
}

// Does nothing when the card has no AdrStr field or the rows are not open, so callers need not
// check either.
void T_AdrFrm::RefreshAdrStr()
{
    if (!CDS || !CDS->FindField(QStringLiteral("AdrStr")) || !CDS_ || !CDS_->Active())
        return;
    QString mask;
    db::TDataSet& reestrs = services::RefBookDataSet(QStringLiteral("SpReestrCDS"));
    if (reestrs.Active()) {
        const Variant m = reestrs.Lookup(QStringLiteral("ID"), Variant(int32_t(FReestr)), QStringLiteral("AdrMask"));
        mask = m.IsEmptyOrNull() ? QString() : m.AsString();
    }
    if (mask.trimmed().isEmpty())
        mask = kDefaultMask;
    // The card's key goes along with the packet, because the database function receives both.
    const Variant key = CDS->FieldByName(QStringLiteral("ID")).Value();
    // the rows as they are now, unsaved ones too
    const QByteArray packet = AddressPacket(*CDS_);
    // the packet's bytes as they are, carried as base64 text and decoded by the database
    const QString text
        = services::GetSQLStr(QStringLiteral("select GetFAdressMaskEx(:K, 0, :M, decode(:X, 'base64'), null) as AdrStr"),
            {{QStringLiteral("K"), key}, {QStringLiteral("M"), Variant(mask)},
                {QStringLiteral("X"), Variant(QString::fromLatin1(packet.toBase64()))}});
    // A card already being edited or inserted keeps its state and its other changes. The text is
    // left in the unposted card for the card's own save.
    if (CDS->State() != db::dsEdit && CDS->State() != db::dsInsert)
        CDS->Edit();
    CDS->FieldByName(QStringLiteral("AdrStr")).SetAsString(text);
}

void T_AdrFrm::ReplaceWithBuildAdr(int BuildID, bool WithMessage)
{
    // The empty building and the user's consent are both settled here, before a row is touched.
    if (!MayReplaceAddresses(CDS_, BuildID, WithMessage,
            QStringLiteral("Импорт адресов здания невозможен, так как здание не указано!"),
            QStringLiteral("Текущие адреса помещения будут заменены на адреса здания. \rВыполнить замену адресов?")))
        return;
    ReplaceRowsWithCopyOf(BuildID);
}

void T_AdrFrm::AddFromAdrRec(const services::TAdrRec& Adr)
{
    const services::TAdrRec adr = Adr; // the record may be the card's own main address
    AddBtnClick();
    // The add may have been turned down, in which case the current row is an existing one. Only a
    // row in edit whose ID equals NewID is filled, so an old address cannot be overwritten.
    if (!InEdit(CDS_) || IntOf(CDS_, QStringLiteral("ID")) != NewID)
        return;
    PutAdrRec(*CDS_, adr, false);
}

void T_AdrFrm::SaveExitBtnClick()
{
    // Posting comes first so the text is composed from settled rows. An exception from the post or
    // the refresh skips accept, and the window stays open with its data.
    if (InEdit(CDS_))
        CDS_->Post();
    RefreshAdrStr();
    accept();
}

} // namespace ormel::client::details
