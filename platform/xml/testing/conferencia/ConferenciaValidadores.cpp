// Linked into the test programs that validate NF-e, NFC-e, CT-e and MDF-e: while they run,
// every text the generated validator decides is validated by the library too
// (from its tree), every text signed from its writer's canonical pieces is
// signed through the parsed tree too, and a disagreement fails the test.
#include <gtest/gtest.h>

#include "platform/xml/Schema.h"
#include "platform/xml/Signature.h"

namespace {

class TConferencia : public testing::Environment {
public:
    void SetUp() override {
        xml::TXmlSchema::ConferirValidadores(
            [](const std::string& divergencia) { ADD_FAILURE() << "validadores divergem: " << divergencia; });
        xml::ConferirAssinaturas([](const std::string& divergencia) { ADD_FAILURE() << divergencia; });
    }
    void TearDown() override {
        xml::TXmlSchema::ConferirValidadores({});
        xml::ConferirAssinaturas({});
    }
};

[[maybe_unused]] testing::Environment* const g_conferencia = testing::AddGlobalTestEnvironment(new TConferencia);

}  // namespace
