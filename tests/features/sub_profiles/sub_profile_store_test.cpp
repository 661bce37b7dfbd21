/*
 * Checks how viewers of a profile are stored, switched, deleted and guarded by a PIN, first at the
 * repository and then through the bloc. The fixture builds both layers over one test database and
 * one clock, and the bloc and the service share one parental control. Tests seed rows with the
 * repository, send an event, wait for the bloc to go idle, then compare its state, the service's
 * active viewer and the stored rows, which must agree. Raw SQL is used where a test needs column
 * contents or rows directly.
 */
#include "core/database/database_fixture.h"
#include "core/parental/parental_control.h"
#include "core/sub_profile/sub_profile_service.h"
#include "features/sub_profiles/data/sub_profile_local_datasource.h"
#include "features/sub_profiles/data/sub_profile_repository_impl.h"
#include "features/sub_profiles/presentation/sub_profile_bloc.h"
#include "platform/preferences_store.h"
#include "platform/secure_store.h"
#include "core/database/viewer_queries.h"

using namespace std::chrono_literals;

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the global namespace,
// where QString lives, and not move into the anonymous one below. Failed comparisons then print
// the text in quotes.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Keeps values in a map that lives as long as the object, yet reports itself as persistent. A
// missing key reads as nullopt, which stays distinct from a stored empty string.
class PersistentStore final : public SecureStore {
public:
    QCoro::Task<std::optional<QString>> read(QString key) override {
        co_return values.count(key) ? std::optional<QString>(values.at(key)) : std::nullopt;
    }
    QCoro::Task<> write(QString key, QString value) override {
        values[key] = value;
        co_return;
    }
    QCoro::Task<> remove(QString key) override {
        values.erase(key);
        co_return;
    }
    bool isPersistent() const override { return true; }
    std::map<QString, QString> values;
};

class SubProfileStoreTest : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        // The fixture's db keeps ownership, so the deleter does nothing; a default deleter would
        // destroy the database a second time at teardown.
        shared = std::shared_ptr<AppDatabase>(db.get(), [](AppDatabase*) {});
        repo = std::make_shared<SubProfileRepositoryImpl>(std::make_shared<SubProfileLocalDatasource>(shared), clock);
        parental = std::make_shared<ParentalControl>(std::make_shared<PersistentStore>(), prefs, clock);
        parental->setIterationsForNewPins(1000);
        service = std::make_shared<SubProfileService>(parental);
    }
    // Moving the clock before each insert gives consecutive viewers different creation seconds, so
    // the oldest-first order of a listing is predictable. The viewer belongs to profile 1 unless
    // told otherwise.
    SubProfile create(const QString& name, bool child = false, QStringList genres = {}, qint64 profileId = 1) {
        clock->advance(2s); // creation times are whole seconds
        return runTask(repo->createSubProfile(profileId, name, "avatar", child, std::nullopt, genres));
    }
    // The PIN prompt is replaced by a callback that counts the question and reads pinAnswer when
    // asked, so a test can change the answer after building the bloc. Both lambdas capture the
    // fixture, which outlives the bloc because tests hold it in a local variable.
    std::unique_ptr<SubProfileBloc> bloc() {
        auto b = std::make_unique<SubProfileBloc>(repo, service, parental, [this]() -> QCoro::Task<bool> {
            ++pinAsked;
            co_return pinAnswer;
        });
        QObject::connect(b.get(), &SubProfileBloc::stateChanged,
                         [this](const SubProfileState& s) { states.push_back(s); });
        return b;
    }
    // Returns once no handler is running, so the caller can inspect results at once. A timeout
    // here fails the test but leaves just this helper, since ASSERT_TRUE returns from the
    // enclosing function.
    void send(SubProfileBloc& b, SubProfileEvent e) {
        b.add(std::move(e));
        ASSERT_TRUE(spinUntil([&] { return b.runningHandlers() == 0; }));
    }
    // Reads the stored flags, not the bloc's state or the service. Returning a list makes two
    // active rows visible as two names.
    QStringList activeNames(qint64 profileId = 1) {
        QStringList out;
        for (const auto& p : runTask(repo->getSubProfiles(profileId)))
            if (p.isActive) out << p.name;
        return out;
    }

    std::shared_ptr<AppDatabase> shared;
    std::shared_ptr<SubProfileRepositoryImpl> repo;
    std::shared_ptr<SubProfileService> service;
    std::shared_ptr<PreferencesStore> prefs = std::make_shared<PreferencesStore>();
    std::shared_ptr<ParentalControl> parental;
    // Collects states in order of emission, repeats included, until a test clears it.
    std::vector<SubProfileState> states;
    int pinAsked = 0;
    bool pinAnswer = true;
};

TEST_F(SubProfileStoreTest, GenresRoundTripAndListingOrder) {
    EXPECT_TRUE(runTask(repo->getSubProfiles(1)).isEmpty());
    const auto a = create("A");
    const auto b = create("B", false, {"kids", "action"});
    create("Other", false, {}, 2);
    RawDb raw(dbPath());
    EXPECT_EQ(raw.value(QString("SELECT genre_preferences FROM sub_profiles WHERE id = %1").arg(a.id)), "[]");
    // Three viewers exist by now, but the one created under profile 2 must not appear.
    const auto list = runTask(repo->getSubProfiles(1));
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].name, "A") << "oldest first";
    EXPECT_TRUE(list[0].genrePreferences.isEmpty());
    EXPECT_EQ(list[1].genrePreferences, QStringList({"kids", "action"}));
    EXPECT_EQ(list[1].id, b.id);

    // The text is valid JSON but an object instead of an array, so this covers a wrong shape, not
    // a syntax error.
    raw.exec(QString("UPDATE sub_profiles SET genre_preferences = '{\"x\":1}' WHERE id = %1").arg(a.id));
    EXPECT_ANY_THROW(runTask(repo->getSubProfiles(1))) << "an unreadable genre column fails the listing";
}

TEST_F(SubProfileStoreTest, UpdateKeepsActiveFlagAndCreationTimeAndClearsColour) {
    auto p = runTask(repo->createSubProfile(1, "Léa", "avatar", true, 0xFF00FF00u, {"kids"}));
    runTask(repo->switchSubProfile(1, p.id));
    const auto before = runTask(repo->getSubProfiles(1)).first();
    EXPECT_EQ(before.accentColorValue, 0xFF00FF00u);
    // With the clock an hour on, an update that rewrote the creation time would show up in the
    // comparison below.
    clock->advance(1h);
    SubProfile edited = before;
    edited.name = "Léa B.";
    // An empty colour has to be written as cleared, not taken to mean "leave unchanged".
    edited.accentColorValue.reset();
    edited.isActive = false; // not written
    edited.genrePreferences = {"music"};
    runTask(repo->updateSubProfile(edited));
    const auto after = runTask(repo->getSubProfiles(1)).first();
    EXPECT_EQ(after.name, "Léa B.");
    EXPECT_FALSE(after.accentColorValue.has_value());
    EXPECT_TRUE(after.isActive);
    EXPECT_EQ(after.createdAt, before.createdAt);
    EXPECT_EQ(after.genrePreferences, QStringList({"music"}));
}

TEST_F(SubProfileStoreTest, SwitchLeavesExactlyOneActiveAndDeleteCascadesOwnRowsOnly) {
    const auto a = create("A");
    const auto b = create("B");
    runTask(repo->switchSubProfile(1, a.id));
    // The second switch must also drop A's flag; otherwise both names would be listed.
    runTask(repo->switchSubProfile(1, b.id));
    EXPECT_EQ(activeNames(), QStringList({"B"}));

    // Both viewers get the same content id, here and in the favourites, so a delete that matched
    // on content instead of viewer would also remove B's rows.
    runTask(shared->viewers().upsertSubProfileHistory(a.id, "c1", "live", 60, std::nullopt, "Chaîne", 0));
    runTask(shared->viewers().upsertSubProfileHistory(b.id, "c1", "live", 60, std::nullopt, "Chaîne", 0));
    RawDb raw(dbPath());
    for (qint64 id : {a.id, b.id})
        raw.exec(QString("INSERT INTO sub_profile_favorites (sub_profile_id, content_id, content_type, created_at) "
                         "VALUES (%1, 'm1', 'vod', 0)")
                     .arg(id));
    runTask(repo->deleteSubProfile(a.id));
    EXPECT_EQ(raw.number(QString("SELECT COUNT(*) FROM sub_profile_history WHERE sub_profile_id = %1").arg(a.id)), 0);
    EXPECT_EQ(raw.number(QString("SELECT COUNT(*) FROM sub_profile_favorites WHERE sub_profile_id = %1").arg(a.id)), 0);
    EXPECT_EQ(raw.number(QString("SELECT COUNT(*) FROM sub_profile_history WHERE sub_profile_id = %1").arg(b.id)), 1);
    EXPECT_EQ(raw.number(QString("SELECT COUNT(*) FROM sub_profile_favorites WHERE sub_profile_id = %1").arg(b.id)), 1);
    EXPECT_EQ(runTask(repo->getSubProfiles(1)).size(), 1);
}

TEST_F(SubProfileStoreTest, LoadCreatesPrincipalAndLeavesTheServiceAloneOtherwise) {
    auto b = bloc();
    // Profile 7 has no viewers yet, so the load creates one, marks it active in the database and
    // hands it to the service.
    send(*b, SubProfileLoad{7});
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[0].kind(), SubProfileState::Kind::loading);
    ASSERT_EQ(b->state().kind(), SubProfileState::Kind::loaded);
    ASSERT_EQ(b->state().profiles().size(), 1);
    const auto principal = b->state().profiles()[0];
    EXPECT_EQ(principal.name, "Principal");
    EXPECT_EQ(principal.avatarId, "cinema_realisateur");
    EXPECT_TRUE(principal.isActive);
    EXPECT_EQ(service->activeSubProfileId(), principal.id);
    EXPECT_EQ(activeNames(7), QStringList({"Principal"}));

    // Empties the service while the stored row stays flagged active, which shows that the next
    // load does not restore the choice from that flag.
    service->clear();
    states.clear();
    send(*b, SubProfileLoad{7});
    EXPECT_FALSE(service->activeSubProfile()) << "a load of existing viewers does not choose one";
    ASSERT_EQ(states.size(), 2u) << "loading, then a loaded equal to the previous one";
}

TEST_F(SubProfileStoreTest, SwitchDeleteAndUnknownId) {
    const auto a = create("A");
    const auto kid = create("Kid", true);
    auto b = bloc();
    send(*b, SubProfileSwitch{1, kid.id});
    ASSERT_EQ(b->state().kind(), SubProfileState::Kind::switched);
    EXPECT_TRUE(b->state().profile()->isChild);
    EXPECT_TRUE(b->state().profile()->isActive);
    EXPECT_TRUE(parental->isLocked());

    // The two viewers made above are the sole rows, so 999 matches none. The failed switch must
    // leave Kid active, which the check after the next delete confirms.
    send(*b, SubProfileSwitch{1, 999});
    EXPECT_EQ(b->state().kind(), SubProfileState::Kind::error);

    // Deleting another viewer leaves the service alone; deleting the active one empties it.
    send(*b, SubProfileDelete{1, a.id});
    // The state was error before this delete, so reaching loaded can only come from the reload
    // that follows it.
    ASSERT_TRUE(spinUntil([&] { return b->state().kind() == SubProfileState::Kind::loaded; }));
    EXPECT_EQ(service->activeSubProfileId(), kid.id);
    send(*b, SubProfileDelete{1, kid.id});
    // The state is already loaded from the previous delete, so the kind alone would prove nothing.
    // Removing the last viewer makes the reload create a new Principal, and the wait looks for
    // that list.
    ASSERT_TRUE(spinUntil([&] {
        return b->state().kind() == SubProfileState::Kind::loaded && b->state().profiles().size() == 1 &&
               b->state().profiles()[0].name == "Principal";
    }));
    EXPECT_NE(b->state().profiles()[0].id, a.id);
    EXPECT_TRUE(b->state().profiles()[0].isActive);
    EXPECT_FALSE(parental->isLocked()) << "the child lock went with the child viewer";
}

TEST_F(SubProfileStoreTest, LeavingAChildViewerNeedsThePin) {
    runTask(parental->setPIN("1234"));
    const auto adult = create("Adult");
    const auto kid = create("Kid", true);
    const auto kid2 = create("Kid2", true);
    auto b = bloc();
    send(*b, SubProfileSwitch{1, kid.id});
    EXPECT_EQ(pinAsked, 0) << "entering a child viewer is free";

    send(*b, SubProfileSwitch{1, kid2.id});
    EXPECT_EQ(pinAsked, 0) << "child to child is free";

    // From here the PIN is refused, so an action that still succeeds was not asked for it.
    pinAnswer = false;
    // Refusal must leave both records alone: the service and the stored flag still point at Kid2.
    send(*b, SubProfileSwitch{1, adult.id});
    EXPECT_EQ(pinAsked, 1);
    EXPECT_EQ(service->activeSubProfileId(), kid2.id);
    EXPECT_EQ(activeNames(), QStringList({"Kid2"}));

    // Kid is not the active viewer, but the question is still asked because a child viewer, Kid2,
    // is active.
    send(*b, SubProfileDelete{1, kid.id});
    EXPECT_EQ(pinAsked, 2);
    EXPECT_EQ(runTask(repo->getSubProfiles(1)).size(), 3) << "refused: nothing deleted";

    // Clearing the child flag of the active viewer would be another way out of child mode, so it
    // asks for the PIN (third question). The rename below keeps the flag and passes without one.
    SubProfile cleared = kid2;
    cleared.isChild = false;
    EXPECT_FALSE(runTask(b->maySave(cleared)));
    EXPECT_EQ(pinAsked, 3);
    SubProfile renamed = kid2;
    renamed.name = "Kiddo";
    EXPECT_TRUE(runTask(b->maySave(renamed)));
    EXPECT_EQ(pinAsked, 3);

    // The switch to Adult asks the fourth and last question; the delete after it leaves the count
    // at 4.
    pinAnswer = true;
    send(*b, SubProfileSwitch{1, adult.id});
    EXPECT_EQ(service->activeSubProfileId(), adult.id);
    send(*b, SubProfileDelete{1, kid.id});
    EXPECT_EQ(pinAsked, 4) << "adult viewer active: no PIN needed";
}

} // namespace
