// The online operations of the boleto register: a boleto registered,
// changed, consulted and written off with the bank's collection API through
// the engine's web-service send, one title at a time. The row's state
// changes only after the bank accepted the operation.
#include <cmath>
#include <functional>
#include <map>

#include "common/ContasIntegracao.h"
#include "common/Funcoes.h"
#include "common/IniComum.h"
#include "common/Parametro.h"
#include "payments/boleto/REZoBoleto.h"
#include "payments/boleto/banks/REZoBancoBrasil.h"
#include "business/boleto/BoletoDados.h"
#include "business/boleto/FuncoesCobranca.h"
#include "business/boleto/RemessaDados.h"
#include "platform/net/Smtp.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"

namespace quarv {

using namespace boleto;
using rtl::Currency;

namespace {

constexpr const char* EscoposCobranca[] = {
    "cobranca_boletos_consultar", "cobranca_boletos_incluir", "cobranca_boletos_pagador",
    "cobranca_boletos_segunda_via", "cobranca_boletos_descontos", "cobranca_boletos_abatimentos",
    "cobranca_boletos_valor_nominal", "cobranca_boletos_seu_numero", "cobranca_boletos_especie_documento",
    "cobranca_boletos_baixa", "cobranca_boletos_rateio_credito", "cobranca_pagadores",
    "cobranca_boletos_negativacoes_incluir", "cobranca_boletos_negativacoes_alterar",
    "cobranca_boletos_negativacoes_baixar", "cobranca_boletos_protestos_incluir",
    "cobranca_boletos_protestos_alterar", "cobranca_boletos_protestos_desistir",
    "cobranca_boletos_solicitacao_movimentacao_incluir", "cobranca_boletos_solicitacao_movimentacao_consultar",
    "cobranca_boletos_solicitacao_movimentacao_download", "cobranca_boletos_prorrogacoes_data_vencimento",
    "cobranca_boletos_prorrogacoes_data_limite_pagamento", "cobranca_boletos_encargos_multas",
    "cobranca_boletos_encargos_juros_mora", "cobranca_boletos_pix", "cobranca_boletos_faixa_nn_disponiveis"};

// Separates the names with one plain space, left out before the first. The spaces are raw here,
// while the Banco do Brasil scope in ConfigurarBoletoWS is written with its space already as %20.
std::string todosEscopos() {
    std::string r;
    for (const char* e : EscoposCobranca) r += (r.empty() ? "" : " ") + std::string(e);
    return r;
}

// A row of a one-row query as texts by column name.
struct TLinha {
    std::map<std::string, std::string> v;
    bool achou = false;
    // A name that is not in the row gives an empty text, so a NULL column, an empty one and a
    // misspelt name look alike to the caller. Only achou tells whether a row came at all.
    std::string operator[](const std::string& n) const {
        auto i = v.find(n);
        return i == v.end() ? std::string() : i->second;
    }
};

// The keys are the names the query returns, so the aliases in the SQL matter: NUMERO_TITULAR keeps
// the holder's house number apart from the account's NUMERO. If the query gave several rows, the
// later ones would overwrite the earlier.
TLinha consultarLinha(db::TIBDatabase* bd, const std::string& sql, const std::function<void(db::TIBSQL&)>& params) {
    TLinha l;
    ConsultarLinhas(sql, params, [&](db::TIBSQL& q) {
        l.achou = true;
        for (int i = 0; i < q.FieldCount(); ++i)
            l.v[q.Fields(i)->FieldName()] = q.Fields(i)->IsNull() ? std::string() : q.Fields(i)->AsString();
    }, bd);
    return l;
}

// The alterations sent one by one (occurrence kinds of the engine).
constexpr TREZoTipoOcorrencia AlterarSeuNumero = 18, AlterarEspecie = 64, AlterarJurosMora = 49,
                              AlterarMulta = 50, AlterarAbatimento = 54, AlterarDesconto = 52;

// Counts digits only, so punctuation does not matter: "12.345.678/0001-00" has 14 and is a
// company. Any other length, an empty document included, gives false, and the callers then treat
// the party as an individual.
bool cnpj(const std::string& documento) { return cobranca::Digitos(documento).size() == 14; }

}  // namespace

// Gives one block of six labelled lines per rejection with a blank line between blocks, and an
// empty text when the bank rejected nothing.
std::string TextoRejeicoesBoleto(const TREZoBoletoRetornoWS& Retorno) {
    std::string r;
    for (const TREZoBoletoRejeicao& j : Retorno.ListaRejeicao) {
        if (!r.empty()) r += "\r\n\r\n";
        r += "Campo: " + j.Campo + "\r\nCódigo: " + j.Codigo + "\r\nVersão: " + j.Versao + "\r\nMensagem: " +
             j.Mensagem + "\r\nOcorrência: " + j.Ocorrencia + "\r\nValor: " + j.Valor;
    }
    return r;
}

namespace {

// The bank's refusal carried by its answer (whatever its HTTP status) stops
// the operation, with the bank's codes and texts.
void recusarRejeicoes(const TREZoBoletoRetornoWS& r, const char* operacao) {
    // The answers checked here come from enviarWS, which has already thrown for a status outside
    // 200 to 207. What this catches is a refusal listed inside an answer whose status was
    // accepted.
    if (!r.ListaRejeicao.empty())
        throw rtl::Exception(std::string("Ocorreram erros ao ") + operacao + " boleto: \r\n\r\n" +
                             TextoRejeicoesBoleto(r));
}

}  // namespace

// Accepts 200 to 207, both included. A 404, or a status left at 0, throws with the number followed
// by the raw JSON of the answer. The rejection list is not looked at here; each caller of enviarWS
// does that.
void VerificarRetornoBoleto(const TREZoBoletoRetornoWS& Retorno) {
    if (Retorno.HTTPResultCode < 200 || Retorno.HTTPResultCode > 207)
        throw rtl::Exception(rtl::Format("%d %s", {Retorno.HTTPResultCode, Retorno.JSON}));
}

// With the Banco do Brasil API "123/1" becomes "123-1"; for other banks the number passes
// unchanged. AlterarBoletoOnline applies the same conversion before comparing with the bank's
// number, otherwise each slash would look like a change to send.
std::string FormatarNumeroDocumentoWS(const std::string& Numero, bool BancoDoBrasilAPI) {
    if (!BancoDoBrasilAPI) return Numero;
    std::string r = Numero;
    for (char& c : r)
        if (c == '/') c = '-';
    return r;
}

// Creates the engine object on first use and then returns the same one, so settings, titles and
// handlers last from one operation to the next. That is why ConfigurarBoletoWS clears fields it
// has no value for.
TREZoBoleto& TDMBoleto::BoletoWS() {
    RegistrarLayoutsBoleto();
    if (!FBoletoWS) FBoletoWS = std::make_unique<TREZoBoleto>();
    return *FBoletoWS;
}

// PreencherTituloWS appends a title while enviarWS reads the first one, so the list must be
// emptied before each fill; otherwise the answer read would be that of an earlier boleto. It does
// not create the engine if there is none yet.
void TDMBoleto::LimparTitulosWS() {
    if (FBoletoWS) FBoletoWS->ListadeBoletos.clear();
}

// Loads account, beneficiary, credentials and hosts for the current row of TabelaPrincipal into
// the shared engine. It must run before PreencherTituloWS, which reads the bank type and number
// set here to choose the document number format and the form of the fine.
void TDMBoleto::ConfigurarBoletoWS() {
    db::TIBDatabase* bd = cobranca::Banco(FBancoDados);
    auto f = [&](const char* n) -> db::TField& { return *TabelaPrincipal.FieldByName(n); };
    const int conta = f("CONTA").AsInteger();
    const int padrao = f("PADRAO_CARTEIRA").AsInteger();
    FConfiguracaoWS = GetConfiguracaoBoleto(conta, f("CARTEIRA").AsString(), padrao, f("CONVENIO").AsString(), bd);
    TConfiguracaoBoleto& cfg = *FConfiguracaoWS;
    const TLinha ct = consultarLinha(
        bd,
        "select CT.AGENCIA, CT.AGENCIADIGITO, CT.NUMERO, CT.NUMERODIGITO, CT.AGENCIACONTADIGITO, CT.CODCEDENTE,\n"
        "CT.CODCEDENTEDIGITO, TI.NOME_RAZAOSOCIAL NOME_TITULAR, TI.CPF_CNPJ CPF_TITULAR, TE.LOGRADOURO, TE.NUMERO\n"
        "NUMERO_TITULAR, TE.COMPLEMENTO, TE.BAIRRO, TC.CIDADE, TC.UF, TE.CEP\n"
        "from CONTAS CT\n"
        "left join PESSOAS TI on (TI.CODIGO = CT.CODIGO_TITULAR)\n"
        "left join ENDERECOS TE on (TE.ID = TI.ENDERECO)\n"
        "left join CIDADES TC on (TC.CODIGO = TE.CIDADE)\n"
        "where CT.CODIGO = :CONTA",
        [&](db::TIBSQL& q) { q.ParamByName("CONTA")->SetAsInteger(conta); });
    // Stops before the engine is touched when the account does not exist. An account without a
    // holder still gives a row, because the holder's tables are left joined.
    if (!ct.achou) throw rtl::Exception(rtl::Format("%s '%s' não encontrada", {f("CONTA").DisplayLabel(), std::to_string(conta)}));
    TREZoBoleto& ws = BoletoWS();
    ws.Homologacao = false;
    TREZoCedente& c = ws.Cedente;
    const int banco = static_cast<int>(cfg.BancoCobranca);
    // For Sicredi the AGENCIA column carries two parts: with "012345" the first four characters,
    // "0123", are the branch and the next two, "45", go to the digit field. The other banks have
    // the digit in its own column.
    if (banco == bcoSicredi) {
        c.SetAgencia(rtl::Copy(ct["AGENCIA"], 1, 4));
        c.AgenciaDigito = rtl::Copy(ct["AGENCIA"], 5, 2);
    } else {
        c.SetAgencia(ct["AGENCIA"]);
        c.AgenciaDigito = ct["AGENCIADIGITO"];
    }
    c.SetConta(ct["NUMERO"]);
    c.ContaDigito = ct["NUMERODIGITO"];
    c.DigitoVerificadorAgenciaConta = ct["AGENCIACONTADIGITO"];
    // Outside Sicredi the code and its digit are sent joined: "12345" and "6" give "123456".
    c.CodigoCedente = banco == bcoSicredi ? ct["CODCEDENTE"] : ct["CODCEDENTE"] + rtl::Trim(ct["CODCEDENTEDIGITO"]);
    c.Convenio = f("CONVENIO").AsString();
    // Applies to Banco do Brasil only: PADRAO_CARTEIRA 1 gives "19", 2 gives "27" and 3 gives
    // "35". Other values do not assign Modalidade.
    if (banco == bcoBancoBrasil && padrao >= 1 && padrao <= 3) c.Modalidade = padrao == 1 ? "19" : padrao == 2 ? "27" : "35";
    c.Operacao.clear();
    c.CodigoTransmissao.clear();
    TParametros par(bd);
    c.SetTipoInscricao(cnpj(par.GetCNPJCPF()) ? pJuridica : pFisica);
    c.TipoDocumento = 1;
    c.IdentDistribuicao = tbClienteDistribui;
    c.ResponEmissao = tbCliEmite;
    c.CaracTitulo = tcSimples;
    c.TipoCarteira = tctRegistrada;
    // An account without a holder bills in the company's own name, taken from the parameters. With
    // a holder, the holder is the beneficiary and PreencherTituloWS adds the company as guarantor,
    // so the two methods must keep agreeing on this.
    if (ct["NOME_TITULAR"].empty()) {
        c.Nome = c.FantasiaCedente = par.GetNomeBeneficiario();
        c.SetCNPJCPF(par.GetCNPJCPF());
        c.Logradouro = par.GetLogradouro();
        c.NumeroRes = par.GetNumero();
        c.Complemento = par.GetComplemento();
        c.Bairro = par.GetBairro();
        c.Cidade = par.GetCidade();
        c.UF = par.GetUF();
        c.CEP = par.GetCEP();
        c.Telefone = par.GetTelefone();
    } else {
        c.Nome = c.FantasiaCedente = ct["NOME_TITULAR"];
        c.SetCNPJCPF(cobranca::LetrasEDigitos(ct["CPF_TITULAR"]));
        c.Logradouro = ct["LOGRADOURO"];
        c.NumeroRes = ct["NUMERO_TITULAR"];
        c.Complemento = ct["COMPLEMENTO"];
        c.Bairro = ct["BAIRRO"];
        c.Cidade = ct["CIDADE"];
        c.UF = ct["UF"];
        c.CEP = ct["CEP"];
        // The query brings no phone for the holder. Without this line the reused engine would
        // still carry the phone set for an earlier account.
        c.Telefone.clear();
    }
    TREZoWebService& w = ws.Configuracoes.WebService;
    // No TLS identity of an earlier bank's configuration carries over (its files go with it).
    w.SetCertificado("");
    w.SetChavePrivada("");
    w.Ambiente = tawsProducao;
    w.UseCertificateHTTP = banco == bcoSicoob || banco == bcoSicredi;
    w.TimeOut = cfg.Timeout;
    // Version 3 at Sicoob or Sicredi gives "V3"; version 1, and any other bank, gives an empty
    // text.
    w.VersaoDF = (banco == bcoSicoob || banco == bcoSicredi) && cfg.VersaoAPI > 1 ? "V" + std::to_string(cfg.VersaoAPI)
                                                                                  : std::string();
    TREZoCedenteWS& cws = c.CedenteWS;
    // A bank without a case passes through here with its scope unchanged and is stopped by the
    // default of the next switch, which throws.
    switch (cfg.BancoCobranca) {
    case bcoBancoBrasil: cws.Scope = "cobrancas.boletos-info%20cobrancas.boletos-requisicao"; break;
    case bcoSicoob: cws.Scope = cfg.VersaoAPI < 3 ? todosEscopos() : "boletos_consulta boletos_alteracao boletos_inclusao"; break;
    case bcoSicredi: cws.Scope = "cobranca"; break;
    case bcoBradesco: cws.Scope.clear(); break;
    case bcoCrediSis: cws.Scope = todosEscopos(); break;
    default: break;
    }
    cws.IndicadorPix = cfg.VinculadoPIX;
    // Ties each bank to its engine client and to the credentials that client reads. Where the
    // configuration supplies a single credential it fills two fields: the access key for CrediSis,
    // the client id for Sicoob and Bradesco. A new bank needs a case in both switches.
    switch (cfg.BancoCobranca) {
    case bcoBancoBrasil:
        ws.Banco.SetTipoCobranca(cobBancoDoBrasilAPI);
        cws.ClientID = cfg.ClientID;
        cws.ClientSecret = cfg.ClientSecret;
        cws.KeyUser = cfg.AccessKey;
        // The company's signing certificate is the TLS client certificate.
        w.ArquivoCRT = Parametros().GetPathArquivoCertificado();
        break;
    case bcoCrediSis:
        ws.Banco.SetTipoCobranca(cobCrediSIS);
        cws.KeyUser = cfg.AccessKey;
        cws.ClientSecret = cfg.AccessKey;
        break;
    case bcoSicoob:
        ws.Banco.SetTipoCobranca(cobBancoob);
        cws.ClientID = cfg.ClientID;
        cws.ClientSecret = cfg.ClientID;
        w.ArquivoCRT = cfg.GetPathArquivoCertificado();
        w.ArquivoKEY = cfg.GetPathArquivoChavePrivada();
        if (padrao != 0) ws.Banco.SetLayoutVersaoArquivo(810);
        break;
    case bcoSicredi:
        ws.Banco.SetTipoCobranca(cobSicred);
        cws.ClientID = cfg.ClientID;
        cws.ClientSecret = cfg.ClientSecret;
        // Below version 2 Sicredi gets the certificate and key as contents from the configuration;
        // from version 2 on it gets the access key instead, and the contents stay empty as cleared
        // above.
        if (cfg.VersaoAPI < 2) {
            w.SetCertificado(cfg.Certificado);
            w.SetChavePrivada(cfg.ChavePrivada);
        } else {
            cws.KeyUser = cfg.AccessKey;
        }
        break;
    case bcoBradesco:
        ws.Banco.SetTipoCobranca(cobBradesco);
        cws.ClientID = cfg.ClientID;
        cws.ClientSecret = cfg.ClientID;
        w.ArquivoKEY = cfg.GetPathArquivoChavePrivada();
        break;
    default: throw rtl::Exception("Banco inválido. Verifique a a configuração de boleto da conta");
    }
    // The banks' hosts (defaults in each client) and any further authority
    // trusted for their servers come from the administrator's file alone,
    // never from one another account can change.
    const TIniDaMaquina ini;
    rtl::TStringList chaves;
    ini.ReadSection("BoletoOnline", chaves);
    // Both are emptied first because the engine is reused and the authorities below are appended;
    // without this they would pile up with each operation.
    w.Enderecos.clear();
    w.AutoridadesConfiaveis.clear();
    // The key "Autoridades", in any letter case, names a file whose bytes are appended, and it is
    // skipped if the file does not exist. Every other key is taken as a host name entry. An empty
    // value is ignored, so the client's default host stands.
    for (int i = 0; i < chaves.Count(); ++i) {
        const std::string valor = rtl::Trim(ini.ReadString("BoletoOnline", chaves[i], ""));
        if (rtl::SameText(chaves[i], "Autoridades")) {
            if (!valor.empty() && rtl::FileExists(valor)) w.AutoridadesConfiaveis += rtl::ReadFileBytes(valor);
        } else if (!valor.empty()) {
            w.Enderecos[chaves[i]] = valor;
        }
    }
    // And those the station trusts for every fiscal and bank service.
    w.AutoridadesConfiaveis += AutoridadesEstacao();
    // A token the bank gave serves the boletos sent after it while it is
    // valid, for the same bank, client, scope and environment only.
    auto chaveToken = [&ws] {
        // Reads the engine when the handler is called, not when the handler is set, so the key
        // follows the configuration in force at that moment. Any difference in bank type, client
        // id, scope or environment gives another entry in FTokensWS.
        const TREZoCedenteWS& c = ws.Cedente.CedenteWS;
        return rtl::Format("%d|%s|%s|%d", {static_cast<int>(ws.Banco.GetTipoCobranca()), c.ClientID, c.Scope,
                                          static_cast<int>(ws.Configuracoes.WebService.Ambiente)});
    };
    // When nothing is stored for the key, both arguments are left as they came. A stored token is
    // handed over together with its expiry, which is not tested here.
    ws.OnAntesAutenticar = [this, chaveToken](std::string& token, rtl::TDateTime& validade) {
        const auto i = FTokensWS.find(chaveToken());
        if (i == FTokensWS.end()) return;
        token = i->second.Token;
        validade = i->second.Validade;
    };
    // A new token replaces the one held under the same key, together with its expiry.
    ws.OnDepoisAutenticar = [this, chaveToken](const std::string& token, rtl::TDateTime validade) {
        FTokensWS[chaveToken()] = {token, validade};
    };
    ws.Banco.SetLocalPagamento("");
    TREZoArquivos& arq = ws.Configuracoes.Arquivos;
    arq.PathGravarRegistro = rtl::ExcludeTrailingPathDelimiter(PastaLogs());
    // station's clock: the log's file name
    arq.NomeArquivoLog = "BOLETO_" + rtl::FormatDateTime("yyyymmdd", rtl::Date()) + ".log";
    arq.LogNivel = logParanoico;
}

// Gives how many days after the due date interest and fine start, from the account's wallet that
// matches the row in CARTEIRA, PADRAO and CONVENIO together. No match, or a NULL setting, gives 0:
// both then start from the due date itself. With 1, a title due on the 10th starts on the 11th.
int TDMBoleto::diasMoraMulta() {
    auto f = [&](const char* n) -> db::TField& { return *TabelaPrincipal.FieldByName(n); };
    const int conta = f("CONTA").AsInteger();
    bool existe = false;
    int dias = 0;
    ConsultarLinhas(
        "select CT.CODIGO, CB.CARTEIRA, CB.PADRAO, CB.CONVENIO, CB.TIPO_DATA_MORA_MULTA from CONTAS CT\n"
        "left join CARTEIRAS_BANCARIAS CB on (CB.CODIGO = CT.CODIGO) where CT.CODIGO = :CONTA",
        [&](db::TIBSQL& q) { q.ParamByName("CONTA")->SetAsInteger(conta); },
        [&](db::TIBSQL& q) {
            // Set before the NULL test on purpose: an account without wallets still returns one
            // row through the left join, and must give 0 days, not the "não encontrada" error.
            existe = true;
            if (q.Fields(1)->IsNull()) return;
            if (rtl::SameText(q.Fields(1)->AsString(), f("CARTEIRA").AsString()) &&
                q.Fields(2)->AsInteger() == f("PADRAO_CARTEIRA").AsInteger() &&
                rtl::SameText(q.Fields(3)->AsString(), f("CONVENIO").AsString()))
                dias = q.Fields(4)->IsNull() ? 0 : q.Fields(4)->AsInteger();
        },
        cobranca::Banco(FBancoDados));
    if (!existe)
        throw rtl::Exception(rtl::Format("%s '%s' não encontrada", {f("CONTA").DisplayLabel(), std::to_string(conta)}));
    return dias;
}

// Appends one title built from the current row, ready for registration; the other operations send
// the same title with another operation code. Call it after ConfigurarBoletoWS and
// LimparTitulosWS. A missing payer or CEP throws before the title is added, so the list stays
// empty.
void TDMBoleto::PreencherTituloWS() {
    db::TIBDatabase* bd = cobranca::Banco(FBancoDados);
    auto f = [&](const char* n) -> db::TField& { return *TabelaPrincipal.FieldByName(n); };
    // A NULL date becomes 0, the same value used further down for "no protest", "no negative
    // listing" and "no write-off".
    auto dt = [&](const char* n) { return f(n).IsNull() ? 0.0 : f(n).AsDateTime(); };
    const int sacado = f("SACADO").AsInteger();
    const TLinha pe = consultarLinha(
        bd,
        "select PE.TIPO_PESSOA, PE.NOME_RAZAOSOCIAL, PE.CPF_CNPJ, PE.TELEFONE, PE.EMAIL, EN.LOGRADOURO, EN.NUMERO,\n"
        "EN.BAIRRO, EN.CEP, CI.CIDADE, CI.UF\n"
        "from CLIENTES CL join PESSOAS PE on (PE.CODIGO = CL.CODIGO)\n"
        "left join ENDERECOS EN on (EN.ID = PE.ENDERECO)\n"
        "left join CIDADES CI on (CI.CODIGO = EN.CIDADE)\n"
        "where CL.CODIGO = :CODIGO",
        [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsInteger(sacado); });
    if (!pe.achou)
        throw rtl::Exception(rtl::Format("%s '%s' não encontrado", {f("SACADO").DisplayLabel(), std::to_string(sacado)}));
    // The bank requires the payer's CEP: one registered without it (a
    // received note gave none) is refused by name, never sent as zeros.
    if (cobranca::Digitos(pe["CEP"]).size() != 8)
        throw rtl::Exception(rtl::Format("O pagador %s não tem CEP cadastrado.", {rtl::Trim(pe["NOME_RAZAOSOCIAL"])}));
    TREZoBoleto& ws = BoletoWS();
    const bool bbAPI = ws.Banco.GetTipoCobranca() == cobBancoDoBrasilAPI;
    TREZoTitulo& t = ws.AdicionarTitulo();
    t.SetParcela(1);
    t.SetTotalParcelas(1);
    t.SetVencimento(dt("DATA_VENCIMENTO"));
    t.DataDocumento = dt("DATA_DOCUMENTO");
    // Both fields carry the same number, because a bank may answer with either one; the
    // comparisons elsewhere take SeuNumero first and fall back to NumeroDocumento.
    t.NumeroDocumento = t.SeuNumero = FormatarNumeroDocumentoWS(f("NUMERO_DOCUMENTO").AsString(), bbAPI);
    t.EspecieDoc = f("ESPECIE_DOCUMENTO").AsString();
    t.EspecieMod() = f("ESPECIE_MOEDA").AsString();
    t.Aceite = f("ACEITE").AsString() == "S" ? 0 : 1;
    t.DataProcessamento = dt("DATA_PROCESSAMENTO");
    t.SetCarteira(f("CARTEIRA").AsString());
    t.SetNossoNumero(f("NOSSO_NUMERO").AsString());
    t.SetValorDocumento(f("VALOR_DOCUMENTO").AsCurrency());
    t.LocalPagamento = f("LOCAL_PAGAMENTO").AsString();
    const std::string tipo = pe["TIPO_PESSOA"];
    // Only "J" makes the payer a company; any other value, an empty one included, makes it an
    // individual.
    t.Sacado().Pessoa = tipo == "J" ? pJuridica : pFisica;
    t.Sacado().NomeSacado = pe["NOME_RAZAOSOCIAL"];
    t.Sacado().CNPJCPF = cobranca::Digitos(pe["CPF_CNPJ"]);
    t.Sacado().Logradouro = pe["LOGRADOURO"];
    t.Sacado().Numero = pe["NUMERO"];
    t.Sacado().Bairro = pe["BAIRRO"];
    t.Sacado().Cidade = pe["CIDADE"];
    t.Sacado().UF = pe["UF"];
    t.Sacado().CEP = cobranca::Digitos(pe["CEP"]);
    t.Sacado().Fone = pe["TELEFONE"];
    // The register may hold several addresses in one field; only the first is sent, and none is
    // set when the field has no address.
    const std::vector<std::string> emails = net::SepararEnderecos(pe["EMAIL"]);
    if (!emails.empty()) t.Sacado().Email = emails.front();
    // With a holder on the account the company is the guarantor.
    const TLinha titular = consultarLinha(
        bd, "select CODIGO_TITULAR from CONTAS where CODIGO = :CONTA",
        [&](db::TIBSQL& q) { q.ParamByName("CONTA")->SetAsInteger(f("CONTA").AsInteger()); });
    // A NULL holder reads as an empty text through consultarLinha, and then no guarantor is filled
    // in.
    if (!titular["CODIGO_TITULAR"].empty()) {
        TParametros par(bd);
        TREZoSacadoAvalista& a = t.Sacado().SacadoAvalista();
        a.Pessoa = cnpj(par.GetCNPJCPF()) ? pJuridica : pFisica;
        a.NomeAvalista = par.GetNomeBeneficiario();
        a.CNPJCPF = cobranca::Digitos(par.GetCNPJCPF());
        a.Logradouro = par.GetLogradouro();
        a.Numero = par.GetNumero();
        a.Complemento = par.GetComplemento();
        a.Bairro = par.GetBairro();
        a.Cidade = par.GetCidade();
        a.UF = par.GetUF();
        a.CEP = cobranca::Digitos(par.GetCEP());
        a.Email = par.GetEmail();
        a.Fone = par.GetTelefone();
    }
    const int dias = diasMoraMulta();
    const rtl::TDateTime vencimento = dt("DATA_VENCIMENTO");
    // Code 2 stands when the row has no daily interest. A positive MORA_DIARIA changes it to 0 and
    // brings the amount and the starting date with it; the fine below follows the same pattern.
    t.CodigoMoraJuros = 2;
    if (f("MORA_DIARIA").AsCurrency() > Currency()) {
        t.CodigoMoraJuros = 0;
        t.ValorMoraJuros = f("MORA_DIARIA").AsCurrency();
        t.DataMoraJuros = vencimento + dias;
    }
    t.CodigoMulta = 2;
    const Currency multa = f("MULTA_ATRASO").AsCurrency();
    if (multa > Currency()) {
        // The row keeps the fine as an amount, but this bank number gets it as a percentage. A
        // fine of 2.00 on a title of 150.00 is 200 / 150 = 1.3333, sent as 1.33. The test for a
        // positive amount also avoids a division by zero.
        if (ws.Banco.Numero() == 748) {
            // A percentage of the amount, to two decimals (an amount of 0 has none).
            const Currency valor = f("VALOR_DOCUMENTO").AsCurrency();
            t.CodigoMulta = 1;
            t.PercentualMulta = valor > Currency() ? rtl::RoundCurrHalfUp(multa * 100 / valor, 2) : Currency();
            t.MultaValorFixo = false;
        } else {
            t.CodigoMulta = 0;
            // In spite of its name the field holds the amount here, and MultaValorFixo tells the
            // engine to read it so. The two must be changed together.
            t.PercentualMulta = multa;
            t.MultaValorFixo = true;
        }
        t.DataMulta = vencimento + dias;
    }
    t.TipoDesconto = 0;
    if (f("VALOR_DESCONTO").AsCurrency() > Currency()) {
        t.TipoDesconto = 1;
        t.IndicadorDesconto = true;
        t.ValorDesconto = f("VALOR_DESCONTO").AsCurrency();
        t.DataDesconto = dt("DATA_DESCONTO");
    }
    t.ValorAbatimento = f("VALOR_ABATIMENTO").AsCurrency();
    const int conta = f("CONTA").AsInteger();
    const std::string carteira = f("CARTEIRA").AsString();
    // A wallet that does not protest by default gets 0, meaning no date. Otherwise the days count
    // from the due date: due on the 10th with 5 days gives the 15th. The negative listing below
    // works the same way.
    t.SetDataProtesto(ProtestarPadrao(conta, carteira) ? vencimento + DiasProtestoPadrao(conta, carteira) : 0);
    t.SetDataNegativacao(NegativarPadrao(conta, carteira) ? vencimento + DiasNegativacaoPadrao(conta, carteira) : 0);
    const int diasBaixa = DiasBaixaPadrao(conta, carteira);
    // The write-off date is also the last day for payment, so one setting moves both; zero or
    // negative days leave both at 0.
    t.DataBaixa = diasBaixa > 0 ? vencimento + diasBaixa : 0;
    t.DataLimitePagamento = t.DataBaixa;
    // This is only the starting value: enviarAlteracao replaces it with the kind of each change
    // before sending.
    t.OcorrenciaOriginal.Tipo = oc::toRemessaRegistrar;
    t.Instrucao1.clear();
    t.Instrucao2.clear();
    t.QtdePagamentoParcial = 1;
    t.TipoPagamento = 2;
    t.ValorMinPagamento = t.ValorMaxPagamento = t.PercentualMinPagamento = t.PercentualMaxPagamento = Currency();
    t.IndicadorEntrega = false;
}

// Sends the titles in the list under the given operation and returns the answer of the first.
// Status errors throw here; rejections are left for the caller to check. The reference points into
// the title, so it dies with LimparTitulosWS, and callers that go on sending take a copy.
TREZoBoletoRetornoWS& TDMBoleto::enviarWS(TOperacao Operacao, const char* SemTitulo) {
    TREZoBoleto& ws = BoletoWS();
    ws.Configuracoes.WebService.Operacao = Operacao;
    ws.Enviar();
    // SemTitulo may be null, in which case the registration message is used.
    if (ws.ListadeBoletos.empty()) throw rtl::Exception(SemTitulo ? SemTitulo : "Ocorreu um erro ao registrar boleto");
    TREZoBoletoRetornoWS& r = ws.ListadeBoletos.front()->RetornoWeb();
    VerificarRetornoBoleto(r);
    return r;
}

// Writes the new state and saves the row at once. By the time it is called the bank has already
// accepted the operation, so the exception for a failed save means that the bank and the row now
// differ.
void TDMBoleto::gravarSituacao(int Situacao, const std::string& QRCode) {
    TabelaPrincipal.Edit();
    TabelaPrincipal.FieldByName("SITUACAO")->SetAsInteger(Situacao);
    // An empty code leaves the stored one alone, which lets the alteration and the write-off pass
    // "" without losing the Pix code of the registration.
    if (!QRCode.empty()) TabelaPrincipal.FieldByName("QRCODE_PIX")->SetAsString(QRCode);
    if (!Gravar()) throw rtl::Exception("Não foi possível gravar a situação do boleto");
}

// The order matters: a closed table counts as empty without being asked for its rows.
bool TDMBoleto::vazio() { return !TabelaPrincipal.Active() || TabelaPrincipal.IsEmpty(); }

// Sends the current row for registration and ends in one of three ways: accepted and saved; not
// confirmed, but found at the bank as this same boleto and saved; or an exception. The preparation
// stays outside the try, since a failure there means nothing was sent and there is nothing to look
// up.
void TDMBoleto::RegistrarBoletoOnline() {
    if (vazio()) return;
    ConfigurarBoletoWS();
    LimparTitulosWS();
    PreencherTituloWS();
    std::exception_ptr falha;
    TREZoBoletoRetornoWS* r = nullptr;
    // The failure is kept instead of thrown, because a lost answer does not prove that the bank
    // did not register the title. With a failure, r stays null.
    try {
        r = &enviarWS(tpInclui, "Ocorreu um erro ao registrar boleto");
    } catch (const std::exception&) {
        falha = std::current_exception();
    }
    if (r && r->ListaRejeicao.empty()) {
        gravarSituacao(1, r->DadosRet.TituloRet.EMV);
        return;
    }
    // The text must be taken now: r points to the title's return, which registradoNoBanco resets
    // before its query.
    const std::string rejeicoes = r ? TextoRejeicoesBoleto(*r) : std::string();
    // An answer that never came, or a refusal (a duplicate of a registration
    // whose answer was lost among them): the bank's own record of the nosso
    // número decides, where the bank offers its query.
    std::string divergencia;
    // On true the row has already been saved by registradoNoBanco, so nothing is left to do.
    if (registradoNoBanco(divergencia)) return;
    // The bank holds another title under this number. The message joins the reason of the failed
    // registration, taken from the rejections or else from the kept exception, with the fields
    // that differ.
    if (!divergencia.empty()) {
        std::string motivo = rejeicoes;
        if (motivo.empty() && falha) {
            try {
                std::rethrow_exception(falha);
            } catch (const std::exception& e) {
                motivo = e.what();
            }
        }
        throw rtl::Exception("Ocorreram erros ao registrar boleto: \r\n\r\n" + motivo + "\r\n\r\n" + divergencia);
    }
    // Rethrows the first error with its own type and text. The last line is reached only when an
    // answer came with rejections.
    if (falha) std::rethrow_exception(falha);
    throw rtl::Exception("Ocorreram erros ao registrar boleto: \r\n\r\n" + rejeicoes);
}

// Asks the bank for the title just sent and compares it. True means it is the same boleto and the
// row is saved as registered. False with Divergencia filled means another title has the number;
// false with it empty means the query settled nothing, and the caller reports its own error.
bool TDMBoleto::registradoNoBanco(std::string& Divergencia) {
    Divergencia.clear();
    // What was sent: the bank's record must be this boleto, not merely one
    // under the same nosso número (a restored backup, another database
    // numbering the same wallet).
    const TREZoTitulo& enviado = *BoletoWS().ListadeBoletos.front();
    const rtl::Currency valor = enviado.GetValorDocumento();
    // The fraction of a date value is the time of day; dropping it on both sides makes 45000.75
    // and 45000 the same due date.
    const double vencimento = std::floor(enviado.GetVencimento());
    const std::string documento = rtl::Trim(enviado.SeuNumero);
    const std::string pagador = cobranca::Digitos(enviado.Sacado().CNPJCPF);
    // The query's answer alone: the registration's refusal (a duplicate)
    // would otherwise stay among the query's rejections.
    BoletoWS().ListadeBoletos.front()->RetornoWeb() = TREZoBoletoRetornoWS();
    try {
        const TREZoBoletoRetornoWS c = enviarWS(tpConsultaDetalhe, "Ocorreu um erro ao registrar boleto");
        const TREZoBoletoTituloRet& t = c.DadosRet.TituloRet;
        // Without a rejection but also without any of these three identifiers the answer describes
        // no title. That counts as "not found", not as a divergence.
        if (!c.ListaRejeicao.empty() ||
            (t.NossoNumero.empty() && t.IdTituloBanco.empty() && t.CodigoEstadoTituloCobranca.empty()))
            return false;
        // Gives "123" for "000123". For "000" the search finds nothing and std::min limits the
        // erase to the whole length, which leaves an empty text.
        auto semZeros = [](std::string v) {
            v = rtl::Trim(v);
            v.erase(0, std::min(v.find_first_not_of('0'), v.size()));
            return v;
        };
        const std::string docBanco = rtl::Trim(t.SeuNumero.empty() ? t.NumeroDocumento : t.SeuNumero);
        const std::string pagadorBanco = cobranca::Digitos(t.Sacado.CNPJCPF);
        std::vector<std::string> diferentes;
        // Amount and due date the bank's record must give; the document and
        // the payer are compared where it gives them.
        if (t.ValorDocumento != valor) diferentes.push_back("valor");
        if (t.Vencimento <= 0 || std::floor(t.Vencimento) != vencimento) diferentes.push_back("vencimento");
        // Counts as different only when both forms disagree: "00045" and "45" match once the zeros
        // are gone. A number missing on either side is not held against the title.
        if (!docBanco.empty() && !documento.empty() && !rtl::SameText(docBanco, documento) &&
            semZeros(docBanco) != semZeros(documento))
            diferentes.push_back("número do documento");
        if (!pagadorBanco.empty() && !pagador.empty() && pagadorBanco != pagador) diferentes.push_back("pagador");
        if (!diferentes.empty()) {
            std::string lista;
            for (const std::string& d : diferentes) lista += (lista.empty() ? "" : ", ") + d;
            Divergencia = "O banco tem sob este nosso número um título que não é este boleto (" + lista +
                          " diferente): o boleto não foi marcado como registrado.";
            return false;
        }
        gravarSituacao(1, t.EMV);
        return true;
    } catch (const std::exception&) {
        return false;   // no query, or none now: the registration's own error stands
    }
}

// Sends one kind of change for the title already in the list; the caller fills in the new values
// first. A refusal throws, so the changes that would follow it are not sent.
void TDMBoleto::enviarAlteracao(TREZoTipoOcorrencia Tipo) {
    BoletoWS().ListadeBoletos.front()->OcorrenciaOriginal.Tipo = Tipo;
    recusarRejeicoes(enviarWS(tpAltera, "Ocorreu um erro ao registrar boleto"), "atualizar");
}

// Consults the bank's current data, compares it field by field with the row and sends one request
// per difference. The row is saved only after all were accepted. If the third change is refused,
// the first two have already been accepted by the bank; a new run starts again from a fresh
// consultation.
void TDMBoleto::AlterarBoletoOnline() {
    if (vazio()) return;
    auto f = [&](const char* n) -> db::TField& { return *TabelaPrincipal.FieldByName(n); };
    auto dt = [&](const char* n) { return f(n).IsNull() ? 0.0 : f(n).AsDateTime(); };
    const int dias = diasMoraMulta();
    ConfigurarBoletoWS();
    LimparTitulosWS();
    PreencherTituloWS();
    struct TLimparStatus {
        TDMBoleto* dm;
        // The destructor clears the status text on every way out, exceptions included.
        ~TLimparStatus() { dm->MostrarStatus(""); }
    } limpar{this};
    MostrarStatus("Consultando dados do boleto");
    // A copy, not a reference: the values compared below stay those of this consultation, whatever
    // the following sends leave in the title's return.
    TREZoBoletoRetornoWS atual = enviarWS(tpConsultaDetalhe, "Ocorreu um erro ao registrar boleto");
    recusarRejeicoes(atual, "consultar");
    TREZoBoletoTituloRet& ret = atual.DadosRet.TituloRet;
    TREZoTitulo& t = *BoletoWS().ListadeBoletos.front();
    const bool bbAPI = BoletoWS().Banco.GetTipoCobranca() == cobBancoDoBrasilAPI;
    // Compared in the form it was sent, so that "123/1" in the row matches "123-1" at Banco do
    // Brasil.
    const std::string documento = FormatarNumeroDocumentoWS(f("NUMERO_DOCUMENTO").AsString(), bbAPI);
    const std::string numeroBanco = ret.SeuNumero.empty() ? ret.NumeroDocumento : ret.SeuNumero;
    const rtl::TDateTime vencimento = dt("DATA_VENCIMENTO");
    if (!rtl::SameText(numeroBanco, documento)) {
        MostrarStatus("Atualizando número do documento...");
        ret.SeuNumero = ret.NumeroDocumento = f("NUMERO_DOCUMENTO").AsString();
        enviarAlteracao(AlterarSeuNumero);
    }
    // For bank number 1 a different species is not sent as a change.
    if (BoletoWS().Banco.Numero() != 1 && !rtl::SameText(ret.EspecieDoc, f("ESPECIE_DOCUMENTO").AsString())) {
        MostrarStatus("Atualizando espécie do documento...");
        ret.EspecieDoc = f("ESPECIE_DOCUMENTO").AsString();
        enviarAlteracao(AlterarEspecie);
    }
    // Only the day is compared; a time of day in either value must not cause a request.
    if (std::floor(ret.Vencimento) != std::floor(vencimento)) {
        MostrarStatus("Atualizando data de vencimento...");
        ret.Vencimento = vencimento;
        enviarAlteracao(oc::toRemessaAlterarVencimento);
    }
    if (ret.ValorMoraJuros != f("MORA_DIARIA").AsCurrency()) {
        MostrarStatus("Atualizando mora diária...");
        // The starting date is worked out again from the row's due date and the wallet's days, as
        // PreencherTituloWS does, so the new amount goes with a matching date.
        ret.DataMoraJuros = t.DataMoraJuros = vencimento + dias;
        ret.ValorMoraJuros = f("MORA_DIARIA").AsCurrency();
        t.ValorMoraJuros = ret.ValorMoraJuros;
        ret.CodigoMoraJuros = 0;
        t.CodigoMoraJuros = 0;
        enviarAlteracao(AlterarJurosMora);
    }
    if (ret.ValorMulta != f("MULTA_ATRASO").AsCurrency()) {
        MostrarStatus("Atualizando multa...");
        ret.DataMulta = t.DataMulta = vencimento + dias;
        ret.CodigoMulta = 0;
        ret.ValorMulta = f("MULTA_ATRASO").AsCurrency();
        enviarAlteracao(AlterarMulta);
    }
    if (ret.ValorAbatimento != f("VALOR_ABATIMENTO").AsCurrency()) {
        MostrarStatus("Atualizando valor do abatimento...");
        ret.ValorAbatimento = f("VALOR_ABATIMENTO").AsCurrency();
        enviarAlteracao(AlterarAbatimento);
    }
    const Currency desconto = f("VALOR_DESCONTO").AsCurrency();
    // The date counts only while there is a discount: with VALOR_DESCONTO at 0 a different date
    // sends nothing, but going from 10.00 to 0 still does, through the amount.
    if (ret.ValorDesconto != desconto ||
        (desconto > Currency() && std::floor(ret.DataDesconto) != std::floor(dt("DATA_DESCONTO")))) {
        MostrarStatus("Atualizando desconto...");
        ret.CodigoDesconto = 1;
        ret.DataDesconto = t.DataDesconto = dt("DATA_DESCONTO");
        ret.ValorDesconto = t.ValorDesconto = desconto;
        t.TipoDesconto = 1;
        enviarAlteracao(AlterarDesconto);
    }
    MostrarStatus("");
    // Also reached when nothing differed, so the state becomes 1 after every run without an error.
    gravarSituacao(1, "");
}

void TDMBoleto::EnviarBoletoOnline() {
    if (vazio()) return;
    // State 0 means not yet registered; any other state goes through consultation and alteration.
    if (TabelaPrincipal.FieldByName("SITUACAO")->AsInteger() != 0) AlterarBoletoOnline();
    else RegistrarBoletoOnline();
}

// Unlike the other operations it does not save: it puts what the bank answers into the record
// being edited, and the values last only if that record is posted. Hence the demand for edit mode
// before anything is sent.
void TDMBoleto::ConsultarBoletoOnline() {
    if (!db::InEditModes(TabelaPrincipal.State())) throw rtl::Exception("Registro não está em edição");
    try {
        ConfigurarBoletoWS();
        LimparTitulosWS();
        PreencherTituloWS();
        TREZoBoletoRetornoWS r = enviarWS(tpConsultaDetalhe, "Ocorreu um erro ao registrar boleto");
        recusarRejeicoes(r, "consultar");
        if (BoletoWS().Banco.GetTipoCobranca() == cobBancoDoBrasilAPI) {
            db::TField* situacao = TabelaPrincipal.FieldByName("SITUACAO");
            int estado = 0;
            // Only a row still at 0 takes the bank's state, so a state already set here is not
            // overwritten. A code that is not a number changes nothing.
            if (situacao->AsInteger() == 0 && rtl::TryStrToInt(rtl::Trim(r.DadosRet.TituloRet.CodigoEstadoTituloCobranca), estado)) {
                // Bank code 1 gives state 1; 3, 5 and 9 give 6; 7 gives 5; and 6 gives 4 after
                // confirmation. Any other code leaves the row as it is.
                if (estado == 1) situacao->SetAsInteger(1);
                else if (estado == 3 || estado == 5 || estado == 9) situacao->SetAsInteger(6);
                else if (estado == 6) {
                    // The question defaults to No because the new state does not settle the linked
                    // receivables. Declining keeps the state, and the Pix query below still runs.
                    if (ui::MessageDlg("ATENÇÃO\r\n\r\nBoleto consta como liquidado no banco.\r\nPara a correta "
                                       "liquidação das contas a receber vinculadas é necessário obter e processar o "
                                       "arquivo de retorno CNAB.\r\n\r\nDeseja continuar e atualizar a situação do "
                                       "boleto sem liquidar as contas a receber vinculadas?",
                                       ui::mtConfirmation, ui::mbYesNo, ui::mbNo) == ui::mrYes)
                        situacao->SetAsInteger(4);
                } else if (estado == 7) situacao->SetAsInteger(5);
            }
            // Replaces the first answer, so the state had to be read before this. For this bank
            // the code stored below comes from the Pix query, for the others from the detail
            // query.
            r = enviarWS(tpPIXConsultar, "Ocorreu um erro ao registrar boleto");
            recusarRejeicoes(r, "consultar");
        }
        if (!r.DadosRet.TituloRet.EMV.empty()) TabelaPrincipal.FieldByName("QRCODE_PIX")->SetAsString(r.DadosRet.TituloRet.EMV);
    } catch (...) {
        // Drops the title of the failed query before passing the same exception on.
        LimparTitulosWS();
        throw;
    }
}

// Asks the user, requests the write-off and then consults the title to see whether it took effect.
// A refusal of either request throws and leaves the row unchanged.
void TDMBoleto::BaixarBoletoOnline() {
    if (vazio()) return;
    if (ui::MessageDlg("Confirma o envio da solicitação de baixa do boleto online?", ui::mtConfirmation, ui::mbYesNo,
                       ui::mbNo) != ui::mrYes)
        return;
    // Declared after the question, so a declined write-off never touches the status text.
    struct TLimparStatus {
        TDMBoleto* dm;
        ~TLimparStatus() { dm->MostrarStatus(""); }
    } limpar{this};
    ConfigurarBoletoWS();
    LimparTitulosWS();
    PreencherTituloWS();
    MostrarStatus("Enviando solicitação de baixa");
    recusarRejeicoes(enviarWS(tpBaixa, "Ocorreu um erro ao registrar boleto"), "baixar");
    MostrarStatus("Consultando dados do boleto");
    const TREZoBoletoRetornoWS consulta = enviarWS(tpConsultaDetalhe, "Ocorreu um erro ao registrar boleto");
    recusarRejeicoes(consulta, "consultar");
    // An accepted request is not enough: the row goes to 5 only when the bank's record already has
    // a write-off date. Without one the method ends with no error and the state stays as it was.
    if (consulta.DadosRet.TituloRet.DataBaixa > 0) {
        MostrarStatus("Finalizando");
        gravarSituacao(5, "");
    }
}

}  // namespace quarv
