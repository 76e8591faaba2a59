/*
 * Fixes the number of each outcome code and supplies its name for text. The enumeration holds the
 * numbers, the EnumMembers table pairs each member with its own spelling, and FormatValue goes
 * through EnumToString, so formatted text carries the name. The codes fall into bands by
 * magnitude, and several bands open with a general failure that more specific codes follow.
 */
#pragma once

// The outcome codes shared with the server: Ok (1) is the only success, every failure is negative. The
// values travel as numbers (reply frames, logs), so each member keeps its value exactly.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/enum_names.h"

namespace qel::Vrel::PellanSupport::GameCommon::Data {

// The underlying type is fixed at int32_t, so a received 32-bit number can be held here even when
// it matches no member; a switch over received codes needs a branch for unlisted numbers. Every
// member states its value, so a new one can be inserted anywhere without shifting its neighbours.
enum class ResultCode : int32_t {
    // Zero is no member, so a value-initialised ResultCode is neither Ok nor a listed failure.
    // Test for success by comparing with Ok: the habit of reading zero as success and nonzero as
    // failure gets 1 wrong.
    Ok = 1,
    Fail = -1,

    // This band runs without a gap from -100 to -109. LoginFail is a separate code from
    // LoginFailed (-30200), so a check for one does not match the other.
    LoginFail = -100,
    RequestFail = -101,
    CommandRequired = -102,
    CommandNotFound = -103,
    SessionNotFound = -104,
    ConnectableServiceNotFound = -105,
    NetworkNotReachable = -106,
    ServiceCapacityFull = -107,
    ClientSendFail = -108,
    RequestQueueFull = -109,

    // Opens the band whose first codes run on to -10004.
    InternalFail = -10000,
    DbFail = -10001,
    CacheFail = -10002,
    ParameterFail = -10003,
    ExceptionOccured = -10004,
    // The number jumps here: it is -10105, not the -10005 that would continue the run.
    FeatureNotSupported = -10105,

    // From here to NotPermitted the hundreds split the band: -201xx holds the NotEnough codes,
    // -202xx the GainFailed codes, -204xx the sale, ads and promotion codes, and -207xx
    // NotPermitted. The gaps between the groups leave room for a new code next to its relatives.
    LogicFail = -20000,
    NotEnoughGem = -20103,
    NotEnoughGold = -20104,
    NotEnoughSoul = -20105,
    NotEnoughUnit = -20106,
    NotEnoughRelicTrigger = -20107,
    GainFailedMaxGold = -20205,
    GainFailedMaxGem = -20206,
    GainFailedMaxFateLevel = -20207,
    GainFailedMaxExp = -20208,
    // Inside -202xx the tens divide further: the GainFailedMax codes are -20205 to -20208, this
    // one stands alone at -20221, and the last three are -20231 to -20233.
    GainFailedAlreadyHasGoods = -20221,
    GainFailedInvalidGoods = -20231,
    GainFailedNegativeValue = -20232,
    GainFailedInvalidCondition = -20233,
    NotOnSale = -20404,
    PaymentOptionInvalid = -20405,
    PackageProductAlreadyPurchased = -20409,
    AdsRewardFailInvalidRequest = -20421,
    AdsRewardFailMaxCount = -20422,
    AdsRewardFailAdFreeLimit = -20423,
    DiscountPromotionProductNotExist = -20431,
    DiscountPromotionNotExist = -20432,
    DiscountPromotionNotBegin = -20433,
    DiscountPromotionExpired = -20434,
    NotPermitted = -20701,

    // The groups in this band are again told apart by their hundreds, for example -301xx for the
    // two Bind codes and -309xx for the UnregisterFail codes.
    AuthenticationFail = -30000,
    SaNoUser = -30001,
    FacebookAuthenFail = -30011,
    BindNoSessionFail = -30101,
    BindStubbornFail = -30102,
    LoginFailed = -30200,
    UserBanned = -30201,
    UserUnregistered = -30202,
    AuthBanned = -30203,
    InvalidClientVersion = -30230,
    LoadDynDataFail = -30232,
    AuthAlreadyBind = -30300,
    AuthBindedToOtherAccount = -30301,
    UnregisterFailMinLevel = -30901,
    UnregisterFailIdentifier = -30902,
    UnregisterFailConfirmKey = -30903,

    // Gapless from -50000 to -50008. PaymentOptionInvalid (-20405) lies in the -20000 band, so a
    // range test on this band does not catch it.
    PaymentFail = -50000,
    PaymentInvalidReceipt = -50001,
    PaymentNotExist = -50002,
    PaymentAlreadyGiven = -50003,
    PaymentGivenWithoutReceiptToken = -50004,
    PaymentUnparsableReceipt = -50005,
    PaymentRefunded = -50006,
    PaymentInvalidProduct = -50007,
    PaymentReceiptServerConnectionFail = -50008,

    // Unlike the bands above, this one has no general member at -70000.
    IntegrityFail = -70001,
    PlayLogDropNotAcceptable = -71101,
};

// Kept by hand in the enumeration's order. The compiler does not check that the two agree: a
// member added above without a row here still builds but has no name in this table. std::to_array
// takes its length from the list, so there is no count to update. The unnamed parameter only
// selects the overload by type.
constexpr auto EnumMembers(ResultCode) {
    return std::to_array<EnumMember<ResultCode>>({
        {ResultCode::Ok, "Ok"},
        {ResultCode::Fail, "Fail"},
        {ResultCode::LoginFail, "LoginFail"},
        {ResultCode::RequestFail, "RequestFail"},
        {ResultCode::CommandRequired, "CommandRequired"},
        {ResultCode::CommandNotFound, "CommandNotFound"},
        {ResultCode::SessionNotFound, "SessionNotFound"},
        {ResultCode::ConnectableServiceNotFound, "ConnectableServiceNotFound"},
        {ResultCode::NetworkNotReachable, "NetworkNotReachable"},
        {ResultCode::ServiceCapacityFull, "ServiceCapacityFull"},
        {ResultCode::ClientSendFail, "ClientSendFail"},
        {ResultCode::RequestQueueFull, "RequestQueueFull"},
        {ResultCode::InternalFail, "InternalFail"},
        {ResultCode::DbFail, "DbFail"},
        {ResultCode::CacheFail, "CacheFail"},
        {ResultCode::ParameterFail, "ParameterFail"},
        {ResultCode::ExceptionOccured, "ExceptionOccured"},
        {ResultCode::FeatureNotSupported, "FeatureNotSupported"},
        {ResultCode::LogicFail, "LogicFail"},
        {ResultCode::NotEnoughGem, "NotEnoughGem"},
        {ResultCode::NotEnoughGold, "NotEnoughGold"},
        {ResultCode::NotEnoughSoul, "NotEnoughSoul"},
        {ResultCode::NotEnoughUnit, "NotEnoughUnit"},
        {ResultCode::NotEnoughRelicTrigger, "NotEnoughRelicTrigger"},
        {ResultCode::GainFailedMaxGold, "GainFailedMaxGold"},
        {ResultCode::GainFailedMaxGem, "GainFailedMaxGem"},
        {ResultCode::GainFailedMaxFateLevel, "GainFailedMaxFateLevel"},
        {ResultCode::GainFailedMaxExp, "GainFailedMaxExp"},
        {ResultCode::GainFailedAlreadyHasGoods, "GainFailedAlreadyHasGoods"},
        {ResultCode::GainFailedInvalidGoods, "GainFailedInvalidGoods"},
        {ResultCode::GainFailedNegativeValue, "GainFailedNegativeValue"},
        {ResultCode::GainFailedInvalidCondition, "GainFailedInvalidCondition"},
        {ResultCode::NotOnSale, "NotOnSale"},
        {ResultCode::PaymentOptionInvalid, "PaymentOptionInvalid"},
        {ResultCode::PackageProductAlreadyPurchased, "PackageProductAlreadyPurchased"},
        {ResultCode::AdsRewardFailInvalidRequest, "AdsRewardFailInvalidRequest"},
        {ResultCode::AdsRewardFailMaxCount, "AdsRewardFailMaxCount"},
        {ResultCode::AdsRewardFailAdFreeLimit, "AdsRewardFailAdFreeLimit"},
        {ResultCode::DiscountPromotionProductNotExist, "DiscountPromotionProductNotExist"},
        {ResultCode::DiscountPromotionNotExist, "DiscountPromotionNotExist"},
        {ResultCode::DiscountPromotionNotBegin, "DiscountPromotionNotBegin"},
        {ResultCode::DiscountPromotionExpired, "DiscountPromotionExpired"},
        {ResultCode::NotPermitted, "NotPermitted"},
        {ResultCode::AuthenticationFail, "AuthenticationFail"},
        {ResultCode::SaNoUser, "SaNoUser"},
        {ResultCode::FacebookAuthenFail, "FacebookAuthenFail"},
        {ResultCode::BindNoSessionFail, "BindNoSessionFail"},
        {ResultCode::BindStubbornFail, "BindStubbornFail"},
        {ResultCode::LoginFailed, "LoginFailed"},
        {ResultCode::UserBanned, "UserBanned"},
        {ResultCode::UserUnregistered, "UserUnregistered"},
        {ResultCode::AuthBanned, "AuthBanned"},
        {ResultCode::InvalidClientVersion, "InvalidClientVersion"},
        {ResultCode::LoadDynDataFail, "LoadDynDataFail"},
        {ResultCode::AuthAlreadyBind, "AuthAlreadyBind"},
        {ResultCode::AuthBindedToOtherAccount, "AuthBindedToOtherAccount"},
        {ResultCode::UnregisterFailMinLevel, "UnregisterFailMinLevel"},
        {ResultCode::UnregisterFailIdentifier, "UnregisterFailIdentifier"},
        {ResultCode::UnregisterFailConfirmKey, "UnregisterFailConfirmKey"},
        {ResultCode::PaymentFail, "PaymentFail"},
        {ResultCode::PaymentInvalidReceipt, "PaymentInvalidReceipt"},
        {ResultCode::PaymentNotExist, "PaymentNotExist"},
        {ResultCode::PaymentAlreadyGiven, "PaymentAlreadyGiven"},
        {ResultCode::PaymentGivenWithoutReceiptToken, "PaymentGivenWithoutReceiptToken"},
        {ResultCode::PaymentUnparsableReceipt, "PaymentUnparsableReceipt"},
        {ResultCode::PaymentRefunded, "PaymentRefunded"},
        {ResultCode::PaymentInvalidProduct, "PaymentInvalidProduct"},
        {ResultCode::PaymentReceiptServerConnectionFail, "PaymentReceiptServerConnectionFail"},
        {ResultCode::IntegrityFail, "IntegrityFail"},
        {ResultCode::PlayLogDropNotAcceptable, "PlayLogDropNotAcceptable"},
    });
}
constexpr std::string_view EnumTypeName(ResultCode) {
    return "ResultCode";
}
// Gives the name; a caller that needs the number has to cast to int32_t.
inline std::string FormatValue(ResultCode value) {
    return EnumToString(value);
}

}  // namespace qel::Vrel::PellanSupport::GameCommon::Data
