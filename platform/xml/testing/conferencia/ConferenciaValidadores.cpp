// Linked into the test programs that validate NF-e, NFC-e, CT-e and MDF-e: while they run,
// every text the generated validator decides is validated by the library too
// (from its tree), and a disagreement fails the test that validated it.
#include <gtest/gtest.h>

#include "platform/xml/Schema.h"

namespace {

class TConferencia : public testing::Environment {
public:
    void SetUp() override {
        xml::TXmlSchema::ConferirValidadores(
            [](const std::string& divergencia) { ADD_FAILURE() << "validadores divergem: " << divergencia; });
    }
    void TearDown() override { xml::TXmlSchema::ConferirValidadores({}); }
};

[[maybe_unused]] testing::Environment* const g_conferencia = testing::AddGlobalTestEnvironment(new TConferencia);

}  // namespace
