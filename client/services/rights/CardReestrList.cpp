/*
 * Narrows the shared register book to the card's registers that are not marked deleted, copies the
 * rows it then shows into the caller's memory dataset, and puts the book's own filter back on
 * leaving.
 */
#include "client/services/rights/CardReestrList.h"

#include "client/services/core/Services.h"
#include "client/services/rights/Registers.h"

namespace ormel::client::services {

void FillCardReestrList(db::TDataSet* ACard, db::TMemDataSet& AList)
{
    QString filter;
    GetReestrIDListFilter(ACard, filter);
    // The parentheses hold the filter together if it contains an or: without them "ID=1 or ID=2"
    // would let a deleted register 1 through.
    if (!filter.isEmpty())
        filter = QStringLiteral("(") + filter + QStringLiteral(") and ");
    filter += QStringLiteral("((IsDel is Null) Or (IsDel<>'Y'))");
    db::TDataSet& book = RefBookDataSet(QStringLiteral("SpReestrCDS"));
    // the book's own filter is back whatever happens
    struct TBack {
        db::TDataSet& Book;
        QString Filter;
        bool Filtered;
        ~TBack()
        {
            Book.SetFiltered(false);
            Book.SetFilter(Filter);
            Book.SetFiltered(Filtered);
        }
    } back {book, book.Filter(), book.Filtered()};
    book.SetFiltered(false);
    book.SetFilter(filter);
    book.SetFiltered(true);
    AList.LoadFromDataSet(book);
}

} // namespace ormel::client::services
