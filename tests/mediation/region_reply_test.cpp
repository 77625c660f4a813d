/*
 * Feeds fixed reply bodies to ReadRegionReply and checks the region it reads from each, together
 * with the rule that a reason is given exactly when the region stays Unknown.
 */
#include "mediation/region_replies.h"

#include <gtest/gtest.h>

#include <string>

using Quillmark::Adloom::EEARegionStatus;
using Quillmark::Adloom::kMaxRegionReplyBytes;
using Quillmark::Adloom::ReadRegionReply;

namespace {

TEST(RegionReplyTest, AnswersAndWhatTheySay) {
    struct Case {
        std::string body;
        EEARegionStatus region;
    };
    // The fixed text around the spaces is 46 bytes, so this body is kMaxRegionReplyBytes - 4 long
    // and is still read; the row that adds 50 spaces ends 46 bytes past the bound.
    const std::string padded = R"({"pad":")" + std::string(kMaxRegionReplyBytes - 50, ' ') +
                               R"(","is_request_in_eea_or_unknown":true})";
    const Case cases[] = {
        {R"({"is_request_in_eea_or_unknown":true})", EEARegionStatus::InEEA},
        {R"({"is_request_in_eea_or_unknown":false})", EEARegionStatus::NotInEEA},
        // No member: not in the EEA.
        {"{}", EEARegionStatus::NotInEEA},
        {R"( {"other":[1,2],"is_request_in_eea_or_unknown":true} )", EEARegionStatus::InEEA},
        {padded, EEARegionStatus::InEEA},
        {padded + std::string(50, ' '), EEARegionStatus::Unknown},  // past the bound
        {R"({"is_request_in_eea_or_unknown":1})", EEARegionStatus::Unknown},
        {R"({"is_request_in_eea_or_unknown":null})", EEARegionStatus::Unknown},
        {R"({"is_request_in_eea_or_unknown":"true"})", EEARegionStatus::Unknown},
        {R"({"is_request_in_eea_or_unknown":true)", EEARegionStatus::Unknown},
        {"[{\"is_request_in_eea_or_unknown\":true}]", EEARegionStatus::Unknown},
        {"true", EEARegionStatus::Unknown},
        {"", EEARegionStatus::Unknown},
        {std::string("{\"is_request_in_eea_or_unknown\":tru\xff}", 37), EEARegionStatus::Unknown},
    };
    for (const Case& c : cases) {
        const auto reply = ReadRegionReply(c.body);
        const std::string shown = c.body.substr(0, 60);
        EXPECT_EQ(reply.region, c.region) << shown;
        // Error and region must agree: a known region leaves the error empty, an Unknown one has
        // to say why. The length limit below holds for the oversized body too.
        EXPECT_EQ(reply.error.empty(), c.region != EEARegionStatus::Unknown) << shown;
        EXPECT_LT(reply.error.size(), 400u) << shown;
    }
}

}  // namespace
