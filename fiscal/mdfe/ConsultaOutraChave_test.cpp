// The MDFe protocol query against an authority of this test's own (an HTTPS
// server on 127.0.0.1 whose answer is written here by hand from the
// retConsSitMDFe layout): an answer that names another key than the document's
// (a protocol mixed up by the authority or on the way), carrying this
// document's digest, never authorises the document with that protocol.
#include <gtest/gtest.h>

#include <string>

#include "fiscal/mdfe/REZoMDFe.h"
#include "fiscal/mdfe/REZoMDFeManifestos.h"
#include "fiscal/mdfe/testing/MDFeTeste.h"
#include "fiscal/dfe/testing/AutoridadeAParte.h"
#include "platform/net/testing/TestServer.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/xml/testing/TestCertificates.h"

namespace quarv::mdfe {
namespace consulta_outra_chave {
namespace {

const std::string Schemas = std::string(QUARV_DATA_DIR) + "/schemas/mdfe/v3.00";

TEST(ConsultaDaAutoridadeAParte, AnswerOfAnotherKeyNeverAuthorisesTheMDFe) {
    const std::string pasta = xml::teste::PastaTeste("mdfe-consulta-outra-chave");
    rtl::DeleteTree(pasta);
    rtl::ForceDirectories(pasta);
    quarv::teste::TAutoridadeAParte servidor;
    static const auto cliente = net::teste::TServidorTeste::EmitirCertificadoCliente("TRANSPORTES TESTE LTDA:11222333000181");
    TREZoMDFe comp;
    comp.Configuracoes().Arquivos().PathMDFe = pasta + "/docs";
    quarv::teste::ApontarParaAAutoridade(comp, pasta, "[MDFe_SP_H]\nUsar=MDFe_SVRS_H\n\n[MDFe_SVRS_H]\nMDFeConsultaProtocolo_3.00=" + servidor.Url("/ws/MDFeConsulta") + "\nURL-QRCode=" + servidor.Url("/qrcode") + "\n", Schemas, cliente);
    Manifesto& d = comp.Manifestos().Add();
    teste::Rodo(d.MDFe());
    d.MDFe().signature = {};
    d.MDFe().ide.tpAmb = taHomologacao;
    d.MDFe().ide.nMDF = 41;
    d.MDFe().ide.cMDF = 10000041;
    d.MDFe().ide.dhEmi = rtl::Now();
    d.MDFe().ide.dhIniViagem = rtl::Now();
    comp.Manifestos().Assinar();
    quarv::teste::ConsultaDeOutraChaveNaoAutoriza(
        servidor, pasta,
        {"MDFe", "http://www.portalfiscal.inf.br/mdfe", "3.00", "mdfeConsultaMDFResult",
         "http://www.portalfiscal.inf.br/mdfe/wsdl/MDFeConsulta", "/ws/MDFeConsulta", Schemas + "/procMDFe_v3.00.xsd"},
        comp, d);
}

}  // namespace
}  // namespace consulta_outra_chave
}  // namespace quarv::mdfe
