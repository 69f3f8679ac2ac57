// The number editors' claim colour, the instalment button and the KBK's book of both contract cards.
#include "client/leases/ArCardForm.h"

#include "client/services/checks/IskColor.h"
#include "client/services/core/CardInterfaces.h"
#include "client/services/core/CheckSupport.h"
#include "client/services/core/Services.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/leases/LeaseServices.h"
#include "client/services/openers/SprOpeners.h"
#include "core/OrmelError.h"
#include "db/DataSet.h"
#include "ui/DataEditor.h"
#include "ui/Dialogs.h"
#include "ui/OrmelEditors.h"

#include <QAction>
#include <QPushButton>

namespace ormel::client::leases {

namespace {

// The low byte is red, so the bytes go to QColor from the bottom up: 0x0080FF gives red 255, green
// 128, blue 0. Bits above the lowest 24 are dropped.
QColor FromBgr(int AColor)
{
    return QColor(AColor & 0xFF, (AColor >> 8) & 0xFF, (AColor >> 16) & 0xFF);
}

// Null is accepted, so the caller need not check that the card has the editor. The colour goes on
// the inner widget where there is one, and the IskColor property keeps it readable without looking
// into that widget's palette.
void Paint(ui::TOrmelDataEditor* AEditor, const QColor& AColor)
{
    if (!AEditor)
        return;
    QWidget* w = AEditor->InnerWidget() ? AEditor->InnerWidget() : AEditor;
    QPalette p = w->palette();
    p.setColor(QPalette::Base, AColor);
    w->setPalette(p);
    AEditor->setProperty("IskColor", AColor);
}

} // namespace

void TArCardFrm::RefreshDogNumColor()
{
    // With no services both colours are the same white, so nothing is painted. With services the
    // configured colour is passed to GetIskColor and is also what its answer is compared with.
    const QColor edit = FromBgr(services::HasServices() ? services::CheckSettings().EnableControlColor : 0xFFFFFF);
    DogNumColor = services::HasServices() ? services::GetIskColor(CDS, edit) : edit;
    // without a claim the editors keep the colour their read-only state gives them
    if (DogNumColor == edit)
        return;
    Paint(DogNumDbEdit, DogNumColor);
    Paint(zDogNumDbEdit, DogNumColor);
}

// Builds the query without running it; RefreshCreditPanel does that. The result is nullopt for a
// closed card as well as for one with no scheme.
std::optional<services::TSqlRead> TArCardFrm::CreditSchemeRead() const
{
    if (!CDS || !CDS->Active())
        return std::nullopt;
    // The editor's bound field is asked first; when there is no such field or it is empty, the
    // card's SpUNPThreme_ID column answers.
    Variant scheme = UNPThremeDBLEdit && UNPThremeDBLEdit->Field() ? UNPThremeDBLEdit->Field()->Value() : Variant::Null();
    if (scheme.IsEmptyOrNull())
        if (const db::TField* f = CDS->FindField(QStringLiteral("SpUNPThreme_ID")))
            scheme = f->Value();
    return CreditSchemeReadOf(scheme);
}

std::optional<services::TSqlRead> TArCardFrm::CreditSchemeReadOf(const Variant& AScheme)
{
    // An ID of 0 counts as no scheme, just like null.
    if (AScheme.IsEmptyOrNull() || AScheme.AsInteger() == 0)
        return std::nullopt;
    return services::SprValuesRead(QStringLiteral("SpUNPThreme"), AScheme.AsInteger(), {QStringLiteral("IsCredit")});
}

void TArCardFrm::RefreshCreditPanel()
{
    if (!CreditPayParamsBtn || !CDS || !CDS->Active())
        return;
    bool credit = false;
    // Without a scheme or services credit stays false, so the panel is hidden rather than left as
    // it was. The answer is trimmed and upper-cased, so " y" counts as "Y".
    if (const auto read = CreditSchemeRead(); read && services::HasServices())
        credit = services::GetSQLValue(read->SQL, read->Params).AsString().trimmed().toUpper() == QLatin1String("Y");
    const db::TField* agreement = CDS->FindField(QStringLiteral("IsDopSogl"));
    QWidget* panel = UNPThremeCreditPanel ? UNPThremeCreditPanel : CreditPayParamsBtn;
    // Tag keeps the scheme's own answer apart from visibility: a credit scheme on a card with
    // IsDopSogl 1 gives Tag 1 on a hidden panel. A missing or null IsDopSogl hides nothing.
    panel->setProperty("Tag", credit ? 1 : 0);
    panel->setVisible(credit && !(agreement && !agreement->IsNull() && agreement->AsInteger() == 1));
}

void TArCardFrm::AfterKBKChanged()
{
    CreateUNachPlatTab(false);
    db::TDataSet* rows = DetailDataSet(QStringLiteral("UNachPlat"));
    if (!rows || !rows->Active())
        return;
    bool any = false;
    {
        // every row counts, whatever the page's filter shows; the filter and the row come back
        rows->DisableControls();
        services::TDataSetWalk walk(rows, true);
        any = !rows->IsEmpty();
        rows->EnableControls();
    }
    // The warning waits until the block above has closed, so the walk object is already destroyed
    // when the message comes up.
    if (any)
        services::ShowKBKChangeWarning();
}

void TArCardFrm::ChooseKBK(ui::TOrmelDBLookupComboBox* AEditor)
{
    if (!AEditor || !CDS || !CDS->Active())
        return;
    const db::TField* kbk = CDS->FindField(QStringLiteral("SpKBK_ID"));
    const Variant before = kbk ? kbk->Value() : Variant::Null();
    const int mode = Mode();
    services::TClientServices& svc = services::Services();
    services::TSprColumn3 c3;
    c3.Name = QStringLiteral("KBK");
    c3.Type = QStringLiteral("C");
    c3.Caption = c3.CaptionFull = FKBKLabel.isEmpty() ? QStringLiteral("КБК") : FKBKLabel;
    services::ShowSprKC3(&svc.RefBook(QStringLiteral("SpKBKCDS")), &svc.RefBook(QStringLiteral("_SpKBKHistCDS")),
        QStringLiteral("SpKBK"), QStringLiteral("Справочник КБК/аналитических уровней учета платежей и начислений"), c3, 0,
        mode != 1 && mode != 7 && !AEditor->ReadOnly(), this, AEditor);
    const Variant after = kbk ? kbk->Value() : Variant::Null();
    // Filling an empty KBK or choosing the same one again needs no follow-up: null to 15 and 12 to
    // 12 pass quietly, 12 to 15 calls AfterKBKChanged. With no SpKBK_ID column both values are
    // null and nothing is called.
    if (!before.IsEmptyOrNull() && !(before == after))
        AfterKBKChanged();
}

namespace {

// A book a card's button opens: the card it belongs to (land or lease), its action, the editor it writes, the
// book and its title; AnyEditor: also into an editor the user may not type in.
struct TBookAction {
    bool Land;
    const char* Name;
    QPushButton* TArCardFrm::*Button;
    ui::TOrmelDBLookupComboBox* TArCardFrm::*Editor;
    const char* Book;
    const char* Table;
    const char* Title;
    bool AnyEditor;
};

// Two rows may share a Name if their Land differs, as the actnpArhReason rows do, because a card
// takes just the rows of its own Land. Titles are decoded as UTF-8 for their Cyrillic text.
constexpr TBookAction kBookActions[] = {
    {false, "actnpSpArType", &TArCardFrm::npArTypeBtn, &TArCardFrm::npArtypeDBLEdit, "SpArTypeCDS", "SpArType",
        "Классификатор типов (налоговый потенциал)", false},
    {false, "actnpArhReason", &TArCardFrm::npArhReasonBtn, &TArCardFrm::npArhReasonDBLEdit, "SpArhReasonCDS", "SpArhReason",
        "Справочник причин сдачи в архив", true},
    {true, "actnpSpLArType", &TArCardFrm::npArTypeBtn, &TArCardFrm::npArtypeDBLEdit, "SpLArTypeCDS", "SpLArType",
        "Классификатор типов (налоговый потенциал)", false},
    {true, "actnpArhReason", &TArCardFrm::npArhReasonBtn, &TArCardFrm::npArhReasonDBLEdit, "SpArhReasonCDS", "SpArhReason",
        "Справочник причин сдачи в архив", true},
    {false, "actnpSprVidSob", &TArCardFrm::npVidSobBtn, &TArCardFrm::npVidSobDBLEdit, "SpVidSobCDS", "SpVidSob",
        "Справочник видов собственности", false},
    {false, "actnpSprHozVed", &TArCardFrm::npHozVedBtn, &TArCardFrm::npHozVedDBLEdit, "SpHozVedCDS", "SpHozVed",
        "Классификатор видов права пользования", false},
    {true, "actnpSprVidSob", &TArCardFrm::npVidSobBtn, &TArCardFrm::npVidSobDBLEdit, "SpVidSobCDS", "SpVidSob",
        "Справочник видов собственности", false},
    {true, "actnpSprHozVed", &TArCardFrm::npHozVedBtn, &TArCardFrm::npHozVedDBLEdit, "SpHozVedCDS", "SpHozVed",
        "Классификатор видов права пользования", false},
    {true, "actSpLArType", &TArCardFrm::ArTypeBtn, &TArCardFrm::ArTypeDBLEdit, "SpLArTypeCDS", "SpLArType",
        "Классификатор типов догоговоров/претензий", false},
};

} // namespace

// Must run once the buttons and editors exist: a row whose button or editor is null is passed over
// and gets no action.
void TArCardFrm::MakeBookActions()
{
    for (const TBookAction& b : kBookActions) {
        QPushButton* button = this->*b.Button;
        ui::TOrmelDBLookupComboBox* editor = this->*b.Editor;
        if (b.Land != Table().Land || !button || !editor)
            continue;
        auto* action = new QAction(QStringLiteral("Выбрать из справочника"), this);
        action->setObjectName(QString::fromLatin1(b.Name));
        // The table has static storage, so b may be captured by reference; editor is a local of
        // the loop, so its pointer is copied. Mode and read-only state are read at each click, not
        // when the action is made.
        QObject::connect(action, &QAction::triggered, this, [this, &b, editor] {
            // Exceptions are caught here because Qt does not support them leaving a slot; EAbort
            // ends the choice without a message.
            try {
                const int mode = Mode();
                const bool choose = mode != 1 && mode != 7 && (b.AnyEditor || !editor->ReadOnly());
                // When choosing is not allowed the book still opens, but it is given no editor to
                // write to.
                services::ShowSpr(&services::RefBookDataSet(QString::fromLatin1(b.Book)), QString::fromLatin1(b.Table),
                    QString::fromUtf8(b.Title), choose, this, choose ? editor : nullptr);
            } catch (const EAbort&) {
            } catch (const std::exception& e) {
                ui::ShowErrorMsg(QString::fromUtf8(e.what()));
            }
        });
        QObject::connect(button, &QPushButton::clicked, action, &QAction::trigger);
    }
}

} // namespace ormel::client::leases
