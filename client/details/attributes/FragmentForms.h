#pragma once
// Fragments: small forms a card embeds in a place of its designable layout to show and edit one field
// (or a few) of the card's own record: the main address line, the zone of urban-planning value, the
// object's type and kind, and the name, full name, note and dates of a universal card. They work on
// the card's dataset through a data source of their own and keep no rows, except the zone fragment's
// zone window.
#include "ui/OrmelCardForm.h"
#include "ui/OrmelForm.h"

#include <memory>

class QLabel;
class QPushButton;

namespace ormel::db {
class TDataSource;
}

namespace ormel::ui {
class TOrmelDataEditor;
class TOrmelDBLookupComboBox;
} // namespace ormel::ui

namespace ormel::client::forms {
class TCardForm;
}

namespace ormel::client::details {

class T_ZonaFrm;

// What every fragment does: its alias, the card, the card's mode, and the right that lets it edit.
class TCardFragment : public ui::TOrmelFragmentForm, public ui::IOrmelDetailForm {
public:
    TCardFragment(const QString& AAlias, QWidget* AParent);
    ~TCardFragment() override;
    void Init(ui::TOrmelCustomCardForm& ACard, const QString& AAlias) override;
    // Editable: an edit mode, a record, and the right on the table.
    bool Editable() const { return FEditable; }

    forms::TCardForm* CardForm = nullptr;
    db::TDataSource* DS = nullptr;
    int Mode = 0;

protected:
    // The aliases the class accepts (the first is its own).
    virtual bool AcceptsAlias(const QString& AAlias) const { return AAlias == FAlias; }
    // Raises when the card may not embed the fragment.
    virtual void CheckCard(forms::TCardForm&) { }
    // The table whose right lets the fragment edit; empty: read only.
    virtual QString RightTable() const { return {}; }
    virtual void AfterInit(bool AFirst) { (void)AFirst; }
    virtual void ApplyEditable(bool AEditable) = 0;
    QString FAlias, FInitAlias;
    bool FEditable = false;
};

class T_AdrAsLineFragmentFrm : public TCardFragment {
public:
    explicit T_AdrAsLineFragmentFrm(QWidget* AParent = nullptr);
    static bool FormAvailable(ui::TOrmelCustomCardForm& ACard, const QString& AAlias);
    // The card's addresses in their window; in edit modes "Выполнить" keeps them and the line follows.
    void OpenBtnClick();

    ui::TOrmelDataEditor* AdrStrEdit = nullptr;
    QPushButton* OpenBtn = nullptr;

protected:
    void AfterInit(bool AFirst) override;
    void ApplyEditable(bool) override { }

private:
    // The address form of the department's settings, made for the card.
    ui::TOrmelCustomForm* CreateAdrForm();
};

class T_ZonaFragmentFrm : public TCardFragment {
public:
    explicit T_ZonaFragmentFrm(QWidget* AParent = nullptr);
    ~T_ZonaFragmentFrm() override;
    static bool FormAvailable(ui::TOrmelCustomCardForm& ACard, const QString& AAlias);
    // The object's zones in their window; a zone kept with OK becomes the card's zone of today.
    void ZonaBtnClick();

    ui::TOrmelDataEditor *ZonaEdit = nullptr, *ZonaKEdit = nullptr;
    QPushButton* ZonaBtn = nullptr;
    std::unique_ptr<T_ZonaFrm> _ZonaFrm;
    db::TDataSet* ZonaCDS_ = nullptr;

protected:
    void CheckCard(forms::TCardForm& ACard) override;
    void AfterInit(bool AFirst) override;
    void ApplyEditable(bool) override { }

private:
    // In edit modes the record's area, town and settlement follow the card's main address, so the zone window
    // proposes the zone of the place it has now; raises for a card that keeps no main address.
    void TakeMainAddress();
};

// The object's type or kind on the premises card, from its book.
class T_PomTypeFragmentFrm : public TCardFragment {
public:
    explicit T_PomTypeFragmentFrm(QWidget* AParent = nullptr);
    void actSprExecute();
    // A type chosen or typed for the record: the card's numbering follows it.
    void TypeChanged(int AID);

    ui::TOrmelDBLookupComboBox* PomTypeDBLEdit = nullptr;
    QPushButton* SprBtn = nullptr;

protected:
    T_PomTypeFragmentFrm(const QString& AAlias, const char* AField, const char* AList, const QString& ACaption,
        const QString& ABook, const QString& ABookTable, const QString& ARefused, QWidget* AParent);
    void CheckCard(forms::TCardForm& ACard) override;
    QString RightTable() const override { return QStringLiteral("Main"); }
    void AfterInit(bool AFirst) override;
    void ApplyEditable(bool AEditable) override;

private:
    QString FField, FList, FBook, FBookTable, FRefused;
};

class T_PomKindFragmentFrm : public T_PomTypeFragmentFrm {
public:
    explicit T_PomKindFragmentFrm(QWidget* AParent = nullptr);
    static bool FormAvailable(ui::TOrmelCustomCardForm& ACard, const QString& AAlias);
};

// The operator of an object's capital-repair contributions on the property card: the operator of the card's latest
// operator row. The first operator chosen adds the row; a second one, or clearing one of several, goes through the
// operators' window behind the button.
class T_krSpSubjFragmentFrm : public TCardFragment {
public:
    explicit T_krSpSubjFragmentFrm(QWidget* AParent = nullptr);
    static bool FormAvailable(ui::TOrmelCustomCardForm& ACard, const QString& AAlias);
    // The operator typed or chosen (0: cleared) against the card's operator rows; false rejects it.
    bool krSpSubjChanged(int AkrSpSubjID);
    // The card's operators in their window; what was changed there goes unless it was kept with OK.
    void krObjBtnClick();
    void actSprExecute();

    ui::TOrmelDBLookupComboBox* krSpSubjDBLEdit = nullptr;
    QPushButton *krObjBtn = nullptr, *SprBtn = nullptr;
    db::TDataSet* krObjCDS = nullptr; // the card's operator rows

protected:
    void CheckCard(forms::TCardForm& ACard) override;
    void AfterInit(bool AFirst) override;
    void ApplyEditable(bool AEditable) override;

private:
    bool FChanging = false;
};

// The payer's district of a subject (its tax office), with the marks of accruals kept per contract and of the
// account asked for; the subject card only.
class T_PlatRaiFragmentFrm : public TCardFragment {
public:
    explicit T_PlatRaiFragmentFrm(QWidget* AParent = nullptr);
    void actSprExecute();
    // Either mark changed while the subject is not yet kept per contract: the card saved first when asked, then
    // the server's leave; False cancels the change and the per-contract mark.
    bool UNPArChangeAllowed();

    ui::TOrmelDBLookupComboBox* SpPlatRaiDBLEdit = nullptr;
    ui::TOrmelDataEditor *PlatRaiCodeEdit = nullptr, *UNPArEdit = nullptr, *IsRequiredAccountEdit = nullptr;
    QPushButton* SprBtn = nullptr;

protected:
    void CheckCard(forms::TCardForm& ACard) override;
    QString RightTable() const override { return QStringLiteral("Main"); }
    void AfterInit(bool AFirst) override;
    void ApplyEditable(bool AEditable) override;
};

// The name or the full name of a universal card's record ("NameEdit", "FullNameEdit").
class T_DBTextEditFragmentFrm : public TCardFragment {
public:
    explicit T_DBTextEditFragmentFrm(QWidget* AParent = nullptr);
    // A name entered into a record without the other takes both places.
    void TextEditChange();

    ui::TOrmelDataEditor* TextEdit = nullptr;
    QLabel* CaptionLabel = nullptr;

protected:
    bool AcceptsAlias(const QString& AAlias) const override;
    QString RightTable() const override { return QStringLiteral("Main"); }
    void AfterInit(bool AFirst) override;
    void ApplyEditable(bool AEditable) override;
};

class T_DBMemoFragmentFrm : public TCardFragment {
public:
    explicit T_DBMemoFragmentFrm(QWidget* AParent = nullptr);
    ui::TOrmelDataEditor* MemoEdit = nullptr;

protected:
    QString RightTable() const override { return QStringLiteral("Main2"); }
    void ApplyEditable(bool AEditable) override;
};

// The begin or end date of a universal card's record ("BegDatEdit", "EndDatEdit").
class T_DBDateEditFragmentFrm : public TCardFragment {
public:
    explicit T_DBDateEditFragmentFrm(QWidget* AParent = nullptr);
    // The refusal of the date against the record's other date; empty when it may stand.
    static QString DateRefusal(bool ABegin, double ADate, double AOther);

    ui::TOrmelDataEditor* DateEdit = nullptr;
    QLabel* CaptionLabel = nullptr;

protected:
    bool AcceptsAlias(const QString& AAlias) const override;
    QString RightTable() const override { return QStringLiteral("Main"); }
    void AfterInit(bool AFirst) override;
    void ApplyEditable(bool AEditable) override;
};

} // namespace ormel::client::details
