// Reference counting with the autorelease pool.
#include "engine/base/RefPtr.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

struct Probe : engine::Ref {
    explicit Probe(int* deaths) : m_deaths(deaths) {}
    ~Probe() override { ++*m_deaths; }
    int* m_deaths;
};

TEST(Ref, AutoreleasedObjectDiesAtPoolClearUnlessRetained)
{
    int deaths = 0;
    auto* kept = new Probe(&deaths);
    kept->autorelease();
    auto* dropped = new Probe(&deaths);
    dropped->autorelease();
    engine::RefPtr<Probe> holder(kept);
    engine::WeakRef<Probe> weakDropped(dropped);

    engine::AutoreleasePool::getInstance().clear();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(weakDropped.get(), nullptr);
    EXPECT_EQ(holder->getReferenceCount(), 1);

    holder.reset();
    EXPECT_EQ(deaths, 2);
}

// What no frame drained is still freed when the program ends, as a leak checker expects.
TEST(RefDeathTest, ObjectsLeftInThePoolAreReleasedAtExit)
{
    struct Loud : engine::Ref {
        ~Loud() override { std::fputs("released at exit\n", stderr); }
    };
    EXPECT_EXIT(
        {
            (new Loud)->autorelease();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "released at exit");
}

} // namespace
