// Reference counting, RefPtr ownership and the autorelease pool's deferred releases.
#include "engine/base/autorelease_pool.h"
#include "engine/base/ref.h"
#include "engine/base/ref_ptr.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Records its own destruction so tests can see exactly when an object dies.
class Tracked : public engine::Ref {
public:
    explicit Tracked(std::vector<int>* deaths, int id) : deaths_(deaths), id_(id) {}
    ~Tracked() override { deaths_->push_back(id_); }
    // The one reference from `new` is handed to the current pool, so the result dies at the next
    // drain unless the caller retains it or puts it in a RefPtr.
    static Tracked* create(std::vector<int>* deaths, int id) {
        auto* t = new Tracked(deaths, id);
        t->autorelease();
        return t;
    }

private:
    // Not owned. The tests declare the vector before the pool and the RefPtrs, so it is destroyed
    // after them and late deaths still have a place to be written.
    std::vector<int>* deaths_;
    int id_;
};

// Autoreleases a fresh child from its destructor: the pool must drain that too.
class Chain : public engine::Ref {
public:
    Chain(std::vector<int>* deaths, int depth) : deaths_(deaths), depth_(depth) {}
    ~Chain() override {
        deaths_->push_back(depth_);
        // The child is handed to the pool while the pool is releasing its parent. Depth 0 ends the
        // chain.
        if (depth_ > 0) (new Chain(deaths_, depth_ - 1))->autorelease();
    }

private:
    std::vector<int>* deaths_;
    int depth_;
};

TEST(Ref, CreatedObjectLivesUntilPoolDrains) {
    std::vector<int> deaths;
    engine::AutoreleasePool pool;
    Tracked* t = Tracked::create(&deaths, 1);
    EXPECT_EQ(t->getReferenceCount(), 1u);
    EXPECT_TRUE(pool.contains(t));
    pool.clear();
    EXPECT_EQ(deaths, std::vector<int>{1});
    EXPECT_EQ(pool.size(), 0u);
}

TEST(Ref, RefPtrKeepsObjectPastDrainAndReleasesOnReset) {
    std::vector<int> deaths;
    // Counts are compared with this starting value, since other objects may be alive already.
    const auto liveBefore = engine::Ref::getLiveObjectCount();
    engine::AutoreleasePool pool;
    engine::RefPtr<Tracked> keep = Tracked::create(&deaths, 7);
    // One reference is the pool's and one is held by `keep`; the drain below takes the first away.
    EXPECT_EQ(keep->getReferenceCount(), 2u);
    pool.clear();
    EXPECT_TRUE(deaths.empty());
    EXPECT_EQ(keep->getReferenceCount(), 1u);

    engine::RefPtr<Tracked> copy = keep;
    // The move passes on the reference of `copy` without adding one, so `keep` and `moved` make 2.
    engine::RefPtr<Tracked> moved = std::move(copy);
    EXPECT_EQ(copy.get(), nullptr);
    EXPECT_EQ(moved->getReferenceCount(), 2u);
    keep.reset();
    EXPECT_TRUE(deaths.empty());
    moved = nullptr;
    EXPECT_EQ(deaths, std::vector<int>{7});
    EXPECT_EQ(engine::Ref::getLiveObjectCount(), liveBefore);
}

TEST(Ref, SelfAssignmentAndReassignmentKeepCountsRight) {
    std::vector<int> deaths;
    engine::AutoreleasePool pool;
    engine::RefPtr<Tracked> a = Tracked::create(&deaths, 1);
    engine::RefPtr<Tracked> b = Tracked::create(&deaths, 2);
    pool.clear();
    a = a;  // must not drop the last reference
    EXPECT_TRUE(deaths.empty());
    a = b;  // the first object loses its only owner
    EXPECT_EQ(deaths, std::vector<int>{1});
    EXPECT_EQ(b->getReferenceCount(), 2u);
}

TEST(AutoreleasePool, DrainsReleasesAddedWhileDraining) {
    std::vector<int> deaths;
    engine::AutoreleasePool pool;
    (new Chain(&deaths, 3))->autorelease();
    pool.clear();
    // A single clear() must go on until nothing is left: a drain that handled only the entries
    // present at its start would record just the 3.
    EXPECT_EQ(deaths, (std::vector<int>{3, 2, 1, 0}));
}

TEST(AutoreleasePool, NestedPoolScopesObjectsAndRestoresOuter) {
    std::vector<int> deaths;
    engine::AutoreleasePool outer;
    Tracked::create(&deaths, 1);
    {
        // Building a pool makes it the current one, and destroying it drains it and brings back
        // `outer`. Object 2 therefore dies at the closing brace while object 1 waits for
        // outer.clear().
        engine::AutoreleasePool inner;
        EXPECT_EQ(&engine::AutoreleasePool::current(), &inner);
        Tracked::create(&deaths, 2);
    }
    EXPECT_EQ(deaths, std::vector<int>{2});
    EXPECT_EQ(&engine::AutoreleasePool::current(), &outer);
    outer.clear();
    EXPECT_EQ(deaths, (std::vector<int>{2, 1}));
}

TEST(AutoreleasePool, ObjectAddedTwiceIsReleasedTwice) {
    std::vector<int> deaths;
    engine::AutoreleasePool pool;
    Tracked* t = Tracked::create(&deaths, 5);
    // The count is now 2, and autorelease() adds a second entry to match. Each entry gives back
    // one reference, so the object dies at the second release; merging the duplicates would leave
    // it alive.
    t->retain();
    t->autorelease();
    EXPECT_EQ(pool.size(), 2u);
    pool.clear();
    EXPECT_EQ(deaths, std::vector<int>{5});
}

}  // namespace
