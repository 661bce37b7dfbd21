/*
 * Serves a person's credits to a QML view as rows with named roles; setCredits() swaps the whole
 * list and data() reads single rows from it.
 */
#include "features/actors/presentation/credit_list_model.h"

QVariant CreditListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
    const PersonCredit& c = credits_.at(index.row());
    switch (role) {
    case TitleRole: return c.title;
    case CharacterRole: return c.character;
    case PosterRole: return c.poster;
    case IsMovieRole: return c.isMovie;
    case YearRole: return c.year;
    }
    return {};
}

QHash<int, QByteArray> CreditListModel::roleNames() const {
    return {{TitleRole, "title"},
            {CharacterRole, "character"},
            {PosterRole, "poster"},
            {IsMovieRole, "isMovie"},
            {YearRole, "year"}};
}

void CreditListModel::setCredits(QList<PersonCredit> credits) {
    // Taken before the swap: going from 20 credits to another 20 resets the rows but sends no
    // countChanged().
    const int before = count();
    beginResetModel();
    credits_ = std::move(credits);
    endResetModel();
    if (count() != before) Q_EMIT countChanged();
}
