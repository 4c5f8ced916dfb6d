#pragma once
// For the tests of the counter's NFC-e, on an embedded database or a
// server's: the company in Brasília (DF) with its state registration, the
// tax rule and the products' NCM the authority takes, the station's
// certificate and CSC, and the issuing keys pointed at a folder of the
// test's own and at the fake authority and vault on 127.0.0.1. Include only
// from *_test.cpp files.
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>

#include "common/Parametro.h"
#include "fiscal/nfe/REZoNFe.h"
#include "fiscal/nfe/REZoNFeWebServices.h"
#include "fiscal/nfe/testing/AutoridadeFalsa.h"
#include "platform/db/IBDatabase.h"
#include "platform/net/testing/TestServer.h"
#include "platform/rtl/Files.h"
#include "pos/nfce/NFCeDados.h"

namespace quarv::pdv::teste {

inline const std::string& SchemasNFCe() {
    static const std::string s = std::string(QUARV_DATA_DIR) + "/schemas/nfe/PL_010b_V1.30";
    return s;
}

inline const xml::teste::TCertificadoTeste& CertificadoEmpresa() {
    static const auto c = net::teste::TServidorTeste::EmitirCertificadoCliente("EMPRESA DEMONSTRACAO:11222333000181");
    return c;
}

using TExecutarSQL = std::function<void(const std::string&)>;

// The company, its tax rule 1 and the counter's products P1, P2, P3 and P6
// as the authority takes them.
inline void CadastrosNFCe(const TExecutarSQL& Executar) {
    for (const char* s :
         {"update ENDERECOS set CIDADE = (select first 1 CODIGO from CIDADES where IBGE = 5300108), LOGRADOURO = "
          "'SCS QUADRA 1', NUMERO = '10', BAIRRO = 'ASA SUL', CEP = '70300-000' where ID = (select ENDERECO from "
          "PARAMETROS where EMPRESA = 1)",
          "update PARAMETROS set INSCEST = '0734567800120', RAZAOSOCIAL = 'EMPRESA DEMONSTRACAO LTDA', NOMEEMPRESA "
          "= 'DEMONSTRACAO' where EMPRESA = 1",
          "update TRIBUTACOES set INCIDENCIA = '1', ICMS_ORIGEM = '0', ICMS_TIPO = '00', ALIQUOTA = 18 where "
          "CODIGO = 1",
          "update PRODUTOS set NCM = '09012100', PIS_CST = '01', COFINS_CST = '01' where CODIGO in ('P1', 'P2', "
          "'P3', 'P6')"})
        Executar(s);
}

inline void ChaveNFCe(const TExecutarSQL& Executar, const std::string& Nome, const std::string& Valor, int Tipo = 4) {
    Executar("update or insert into CONFIGURACAO (NOME, TIPO, VALOR) values ('" + Nome + "', " +
             std::to_string(Tipo) + ", '" + Valor + "') matching (NOME)");
}

// The issuing keys (files under Raiz, the vault at UrlCofre) and the
// station's certificate, written under Raiz, with its password and the CSC.
inline void ConfigurarNFCe(const TExecutarSQL& Executar, db::TIBDatabase& Bd, const std::string& Raiz,
                           const std::string& UrlCofre) {
    for (const auto& [chave, valor] : std::initializer_list<std::pair<const char*, std::string>>{
             {"nfe.arquivos.pathnfe", Raiz + "/nfe"}, {"nfe.arquivos.pathinu", Raiz + "/inu"},
             {"nfe.arquivos.pathevento", Raiz + "/evento"}, {"nfe.arquivos.pathws", Raiz + "/ws"},
             {"nfe.path_schemas", SchemasNFCe()}, {"nfe.webservice.uf", "DF"}, {"sieg.url", UrlCofre},
             {"sieg.path_log", Raiz + "/sieg"}, {"nfce.idtoken", "1"}})
        ChaveNFCe(Executar, chave, valor);
    ChaveNFCe(Executar, "nfe.ambiente", "2", 0);
    ChaveNFCe(Executar, "impostos.origem_tributos", "1", 0);
    ChaveNFCe(Executar, "parametros.biblioteca_dfe", "0", 0);
    ChaveNFCe(Executar, "nfe.timeout", "3000", 0);
    Executar("delete from CONFIGURACAO where NOME in ('nfe.usar_modo_assincrono', "
             "'nfe.certificado_digital.validade')");
    rtl::WriteFileBytes(Raiz + "/certificado.pfx", CertificadoEmpresa().Pkcs12);
    TParametros par(&Bd);
    par.SetArquivoCertificadoEstacao(Raiz + "/certificado.pfx");
    par.SetSenhaCertificado(CertificadoEmpresa().Senha);
    par.SetNFCeCSC("0123456789ABCDEF");
    par.SetChaveSIEG("token-do-cofre");
    par.SetEmailSIEG("fiscal@empresa.com.br");
}

// The fake authority's services and its issuer, as files under Raiz.
inline void ArquivosDaAutoridade(const std::string& Raiz, const quarv::teste::TAutoridadeFalsa& Autoridade) {
    rtl::WriteFileBytes(Raiz + "/ca.pem", quarv::teste::TAutoridadeFalsa::CertificadoAutoridadePem());
    rtl::WriteFileBytes(Raiz + "/servicos.ini", Autoridade.IniServicos());
}

// A module pointed at the fakes whose files are in the folder.
inline void ApontarParaFalsos(TDMNFCe& m, const std::string& raiz) {
    TConfiguracoesNFe& c = m.NFE().Configuracoes();
    c.Arquivos().SetIniServicos(raiz + "/servicos.ini");
    c.Certificados().SetArquivoCA(raiz + "/ca.pem");
    m.NFE().CarregarIniServicos(false);
    m.NFE().WebServices().Retorno.Aguardar = [](unsigned) {};
}

}  // namespace quarv::pdv::teste
