/*
 * Checks lookups, equality, ordering and differences of Enumeration values against two small
 * enumerations whose values are static constants. Each lists its values through a static All(),
 * and lookups hand back references to those constants, so the tests compare addresses instead of
 * contents. Suit also has a repeated value and a look-alike of a derived class, which separate
 * first-match lookup from equality.
 */
#include "core/enumeration.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "base/errors.h"

namespace qel::EnumerationTest {

class Suit : public Enumeration {
  public:
    using Enumeration::Enumeration;
    static const Suit Hearts;
    static const Suit Spades;
    static const Suit Clubs;
    static const Suit SpadesAgain;
    static std::span<const Suit* const> All();
};

// A value whose object is of a class derived from its enumeration, as goods kinds are.
class WildSuit : public Suit {
  public:
    using Suit::Suit;
};

class Rank : public Enumeration {
  public:
    using Enumeration::Enumeration;
    static const Rank Ace;
    static std::span<const Rank* const> All();
};

// Declares no values of its own.
class DerivedSuit : public Suit {
  public:
    using Suit::Suit;
};

constinit inline const Suit Suit::Hearts{1, "Hearts"};
// Same number and name as Suit::Spades but of another class, and not listed in Suit::All(), so
// only equality and ordering ever meet it.
constinit inline const WildSuit wildSpades{2, "Spades"};
constinit inline const Suit Suit::Spades{2, "Spades"};
constinit inline const Suit Suit::Clubs{3, "Clubs"};
// A second value with a number and a name already taken: lookups find the first.
constinit inline const Suit Suit::SpadesAgain{2, "Spades"};
inline std::span<const Suit* const> Suit::All() {
    // SpadesAgain must stay behind Spades here, because the lookups for 2 and "Spades" expect the
    // earlier entry. The array is static, so the returned span stays valid after the call.
    static constexpr const Suit* values[] = {&Hearts, &Spades, &Clubs, &SpadesAgain};
    return values;
}

constinit inline const Rank Rank::Ace{1, "Ace"};
inline std::span<const Rank* const> Rank::All() {
    static constexpr const Rank* values[] = {&Ace};
    return values;
}

static_assert(SmartEnumeration<Suit>);
// DerivedSuit::All() does compile, as it is inherited, but it yields Suit pointers; the concept
// has to tell that apart from a list of its own.
static_assert(!SmartEnumeration<DerivedSuit>, "a class without its own All() must not borrow its base's values");

namespace {

// Returns "no error" when the call succeeds. Exceptions of other types pass through and fail the
// test.
std::string ErrorText(auto&& call) {
    try {
        call();
    } catch (const InvalidOperationError& error) {
        return error.what();
    }
    return "no error";
}

TEST(EnumerationTest, LookupsWalkValuesInDeclarationOrderAndReturnTheFirstMatch) {
    const auto all = Enumeration::GetAll<Suit>();
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0], &Suit::Hearts);
    EXPECT_EQ(all[3], &Suit::SpadesAgain);

    EXPECT_EQ(&Enumeration::FromValue<Suit>(2), &Suit::Spades);
    EXPECT_EQ(&Enumeration::FromDisplayName<Suit>("Spades"), &Suit::Spades);
    EXPECT_EQ(&Enumeration::FromValue<Rank>(1), &Rank::Ace);
    // The names have 6, 6, 5 and 6 letters, so only Clubs satisfies the predicate.
    EXPECT_EQ(&Enumeration::Parse<Suit>(0, "value", [](const Suit& s) { return s.Name().size() == 5; }), &Suit::Clubs);
}

TEST(EnumerationTest, FailedLookupsNameTheSoughtValueAndTheEnumeration) {
    EXPECT_EQ(ErrorText([] { Enumeration::FromValue<Suit>(9); }), "'9' is not a valid value in EnumerationTest.Suit");
    // The name comparison is exact.
    EXPECT_EQ(ErrorText([] { Enumeration::FromDisplayName<Suit>("hearts"); }),
              "'hearts' is not a valid display name in EnumerationTest.Suit");
}

TEST(EnumerationTest, EqualityNeedsTheSameConcreteClassAndNumber) {
    EXPECT_TRUE(Suit::Spades.Equals(&Suit::SpadesAgain));
    EXPECT_TRUE(Suit::Spades == Suit::SpadesAgain);
    EXPECT_FALSE(Suit::Spades.Equals(&Suit::Hearts));
    EXPECT_FALSE(Suit::Hearts.Equals(&Rank::Ace));  // same number, other enumeration
    // Checked in both directions: a comparison that accepted derived objects on one side would
    // make equality depend on the order of the operands.
    EXPECT_FALSE(Suit::Spades.Equals(&wildSpades));
    EXPECT_FALSE(wildSpades.Equals(&Suit::Spades));
    EXPECT_FALSE(Suit::Hearts.Equals(nullptr));

    // Ordering only looks at the numbers.
    EXPECT_EQ(Suit::Hearts.CompareTo(Rank::Ace), 0);
    // Hearts and Clubs are 1 and 3, so the result is the sign of the comparison, not the
    // difference of -2.
    EXPECT_EQ(Suit::Hearts.CompareTo(Suit::Clubs), -1);
    EXPECT_EQ(Suit::Clubs.CompareTo(wildSpades), 1);

    EXPECT_EQ(Suit::Clubs.GetHashCode(), 3);
    EXPECT_EQ(Suit::Clubs.ToString(), "Clubs");
    EXPECT_EQ(Format("{0}!", Suit::Clubs), "Clubs!");
}

TEST(EnumerationTest, AbsoluteDifferenceHoldsForExtremeNumbers) {
    const Suit low{INT_MIN, "Low"};
    const Suit high{INT_MAX, "High"};
    EXPECT_EQ(Enumeration::AbsoluteDifference(Suit::Clubs, Suit::Hearts), 2);
    EXPECT_EQ(Enumeration::AbsoluteDifference(Suit::Hearts, Suit::Clubs), 2);
    // 2147483647 - (-2147483648) is 4294967295, which does not fit in an int, so the subtraction
    // has to be done in a wider type.
    EXPECT_EQ(Enumeration::AbsoluteDifference(low, high), 4294967295LL);
}

}  // namespace
}  // namespace qel::EnumerationTest
