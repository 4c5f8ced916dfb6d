// The CTe protocol query against an authority of this test's own (an HTTPS
// server on 127.0.0.1 whose answer is written here by hand from the
// retConsSitCTe layout): an answer that names another key than the document's
// (a protocol mixed up by the authority or on the way), carrying this
// document's digest, never authorises the document with that protocol.
#include <gtest/gtest.h>

#include <string>

#include "fiscal/cte/REZoCTe.h"
#include "fiscal/cte/REZoCTeConhecimentos.h"
#include "fiscal/cte/testing/CTeTeste.h"
#include "fiscal/dfe/testing/AutoridadeAParte.h"
#include "platform/net/testing/TestServer.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/xml/testing/TestCertificates.h"

namespace quarv::cte {
namespace consulta_outra_chave {
namespace {

const std::string Schemas = std::string(QUARV_DATA_DIR) + "/schemas/cte/v4.00";

TEST(ConsultaDaAutoridadeAParte, AnswerOfAnotherKeyNeverAuthorisesTheCTe) {
    const std::string pasta = xml::teste::PastaTeste("cte-consulta-outra-chave");
    rtl::DeleteTree(pasta);
    rtl::ForceDirectories(pasta);
    quarv::teste::TAutoridadeAParte servidor;
    static const auto cliente = net::teste::TServidorTeste::EmitirCertificadoCliente("TRANSPORTES TESTE LTDA:11222333000181");
    TREZoCTe comp;
    comp.Configuracoes().Arquivos().PathCTe = pasta + "/docs";
    quarv::teste::ApontarParaAAutoridade(comp, pasta, "[CTe_SP_H]\nCTeConsultaProtocolo_4.00=" + servidor.Url("/ws/CTeConsultaV4") + "\nURL-QRCode=" + servidor.Url("/qrcode") + "\n", Schemas, cliente);
    Conhecimento& d = comp.Conhecimentos().Add();
    teste::Rodo(d.CTe());
    d.CTe().protCTe = {};
    d.CTe().ide.tpAmb = taHomologacao;
    d.CTe().ide.nCT = 41;
    d.CTe().ide.dhEmi = rtl::Now();
    d.CTe().ide.cCT = 10000041;
    comp.Conhecimentos().Assinar();
    quarv::teste::ConsultaDeOutraChaveNaoAutoriza(
        servidor, pasta,
        {"CTe", "http://www.portalfiscal.inf.br/cte", "4.00", "cteConsultaCTResult",
         "http://www.portalfiscal.inf.br/cte/wsdl/CTeConsultaV4", "/ws/CTeConsultaV4", Schemas + "/procCTe_v4.00.xsd"},
        comp, d);
}

}  // namespace
}  // namespace consulta_outra_chave
}  // namespace quarv::cte
