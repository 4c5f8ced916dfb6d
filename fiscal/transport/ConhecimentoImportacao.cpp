// A CT-e or CT-e OS file issued elsewhere (or an earlier copy of one of the
// company's own) written as a new row of the register with its details.
#include <string>

#include "common/Funcoes.h"
#include "common/Global.h"
#include "common/Parametro.h"
#include "common/TransacaoPropria.h"
#include "fiscal/cte/REZoCTe.h"
#include "fiscal/cte/REZoCTeConhecimentos.h"
#include "fiscal/cte/pcteConversaoCTe.h"
#include "fiscal/dfe/pcnConversao.h"
#include "fiscal/transport/ConhecimentoDados.h"
#include "fiscal/transport/RegrasDesligadas.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"
#include "registers/Pessoas2Dados.h"

namespace quarv {

using db::TDataSet;
using rtl::Currency;

namespace {

// The seven parties in the order they are matched.
enum TParte { pRemetente, pDestinatario, pEntrega, pColeta, pExpedidor, pRecebedor, pTomador };

// Message pieces for one party. Documento serves a search by CPF/CNPJ that fails, Inicio and Fim
// enclose the name in the prompt for a manual choice, and Papel serves when that choice yields
// nobody.
struct TTextosParte {
    const char* Documento;   // "CPF/CNPJ do ..." of "não cadastrado"
    const char* Inicio;      // the message before the name
    const char* Fim;         // and after it
    const char* Papel;       // of "não encontrado"
};

// Indexed directly by TParte in casarPessoa, without a range check, so the rows must keep the
// order of the enumeration and a new party needs its row here.
constexpr TTextosParte kTextos[] = {
    {"CPF/CNPJ do remetente", "Remetente '",
     "' não cadastrado.\r\rClique OK para selecionar o remetente manualmente.", "Remetente"},
    {"CPF/CNPJ do destinatário", "Destinatário '",
     "' não cadastrado.\r\rClique OK para selecionar o destinatário manualmente.", "Destinatário"},
    {"CPF/CNPJ do local de entrega", "Nome de entrega '",
     "' não cadastrado.\r\rClique OK para selecionar o nome de entrega manualmente.", "Entrega"},
    {"CPF/CNPJ do local de coleta", "Nome de coleta '",
     "' não cadastrado.\r\rClique OK para selecionar o nome de coleta manualmente.", "Coleta"},
    {"CPF/CNPJ do expedidor", "Expedidor '",
     "' não cadastrado.\r\rClique OK para selecionar o expedidor manualmente.", "Expedidor"},
    {"CPF/CNPJ do recebedor", "Recebedor '",
     "' não cadastrado.\r\rClique OK para selecionar o recebedor manualmente.", "Recebedor"},
    {"CPF/CNPJ do tomador", "Tomador '", "' não cadastrado.\r\rClique OK para selecionar o tomador manualmente.",
     "Tomador"},
};

// Endings of the register's column names. They are joined to "CODIGO_" and "CPFCNPJ_" when the
// field rules are switched off, so each ending needs both columns in the table.
constexpr const char* kSufixos[] = {"REMETENTE", "DESTINATARIO", "ENTREGA", "COLETA", "EXPEDIDOR", "RECEBEDOR",
                                    "TOMADOR"};

// Both the search in the people register and the comparison with the company's own number use this
// form. An empty document stays empty, so a missing number is never passed to the formatter.
std::string pontuado(const std::string& doc) { return doc.empty() ? std::string() : FormatarCPFCNPJ(doc); }

// "nro" as a whole number ("S/N" and other texts give 0).
std::string numeroInteiro(const std::string& nro) {
    // The text is converted as a whole or not at all: " 0123 " becomes "123", while "12A" becomes
    // "0" and not "12".
    int n = 0;
    return std::to_string(rtl::TryStrToInt(rtl::Trim(nro), n) ? n : 0);
}

// A CEP held as a number loses its leading zeros: 1310100 comes back as "01310100". The size test
// matters because the subtraction is unsigned and would wrap to a huge count for a number longer
// than eight digits.
std::string oitoDigitos(int cep) {
    std::string s = std::to_string(cep);
    return std::string(s.size() < 8 ? 8 - s.size() : 0, '0') + s;
}

// 99.999-999, empty for 0.
std::string cepMascarado(int cep) {
    // Zero stands for a CEP that was not given and must not turn into "00.000-000". Otherwise
    // 1310100 is padded to "01310100" and cut into "01", "310" and "100", giving "01.310-100".
    if (cep == 0) return {};
    const std::string d = oitoDigitos(cep);
    return d.substr(0, 2) + "." + d.substr(2, 3) + "-" + d.substr(5);
}

// Every semicolon is taken as a line break, including one that was meant as punctuation in the
// text.
std::string linhas(const std::string& s) { return rtl::StringReplace(s, ";", "\r\n", rtl::rfReplaceAll); }

}  // namespace

// Finds one party in the people register and returns its CODIGO, or 0 when the file gives neither
// document nor name. The document takes precedence, and the name is tried only when the document
// is empty. The same register object serves all the calls and is closed before each search, so a
// caller must keep the returned code and not rely on the current row.
int TDMConhecimento::casarPessoa(const std::string& CNPJCPF, const std::string& Nome, int Parte) {
    TDMPessoas2& p = Pessoas();
    p.TabelaPrincipal.Close();
    const TTextosParte& t = kTextos[Parte];
    if (!CNPJCPF.empty()) {
        const std::string doc = pontuado(CNPJCPF);
        // A document that is not registered ends the import at once; the manual choice is offered
        // only to a party that came with a name alone.
        if (!p.Localizar("CPF_CNPJ", doc) || p.TabelaPrincipal.IsEmpty())
            throw rtl::Exception(rtl::Format("%s '%s' não cadastrado", {t.Documento, doc + " - " + Nome}));
    } else if (!Nome.empty()) {
        if (!p.Localizar("NOME_RAZAOSOCIAL", Nome) || p.TabelaPrincipal.IsEmpty()) {
            ui::ShowMessage(std::string(t.Inicio) + Nome + t.Fim);
            // The second search follows the message that announces a manual choice. If it still
            // leaves no row, the exception stops the import.
            if (!p.Localizar("NOME_RAZAOSOCIAL", Nome, 2, true) || p.TabelaPrincipal.IsEmpty())
                throw rtl::Exception(rtl::Format("%s '%s' não encontrado", {t.Papel, Nome}));
        }
    } else {
        return 0;
    }
    return p.TabelaPrincipal.FieldByName("CODIGO")->AsInteger();
}

// Works in stages: read and check the file, ask about doubtful cases, match the parties, fill a
// new row with its details, save it, and last adjust NFE_CODIGO for the company's own document. It
// returns false when the register is already being edited, when the user declines a question or
// when Gravar does not save. An unusable file, a duplicate key or an unmatched party raises an
// exception. The order matters: all questions and searches up to the matching come before Novo, so
// leaving early there has no new row to undo.
bool TDMConhecimento::ImportarCTE(const std::string& Arquivo) {
    if (!rtl::FileExists(Arquivo)) throw rtl::Exception(rtl::Format("Arquivo %s não existe", {Arquivo}));
    // A row in edit or insert belongs to the user's current work, and Novo would interfere with
    // it. The refusal is silent: the caller gets false and no message.
    if (TabelaPrincipal.State() == db::TDataSetState::dsEdit || TabelaPrincipal.State() == db::TDataSetState::dsInsert)
        return false;
    // The list belongs to the object and may still hold documents from earlier use. Emptying it
    // makes index 0 the document of this file.
    FCTe->Conhecimentos().Clear();
    bool lido = false;
    try {
        lido = FCTe->Conhecimentos().LoadFromFile(Arquivo);
    } catch (const std::exception&) {
        // A parser exception is treated like a plain failure to load, so the user sees the one
        // message below whatever the parser objected to.
        lido = false;
    }
    // The order of the tests matters: the count is checked before element 0 is read. A document
    // number of 0 is taken as a sign that the file held no CT-e.
    if (!lido || FCTe->Conhecimentos().Count() == 0 || FCTe->Conhecimentos()[0].CTe().ide.nCT == 0)
        throw rtl::Exception("Este não é um arquivo de CT-e válido");
    // c refers to the document inside FCTe's list and is read until the last update of this
    // method, so the list must not be cleared or reloaded before the end.
    const cte::TCTe& c = FCTe->Conhecimentos()[0].CTe();
    // Read apart from the parser, so that CTE_XML receives the file's own bytes and not a text
    // built again from the parsed fields.
    const std::string xml = rtl::ReadFileBytes(Arquivo);

    if (rtl::Trim(c.protCTe.chCTe).empty() &&
        !Confirmar("Arquivo é um CT-e não processado. Não consta chave do CT-e\r\rImportar mesmo assim?", true))
        return false;
    TParametros par(FBancoDados);
    const std::string emitente = pontuado(c.emit.CNPJ);
    // Decides two things: whether the user is asked about a foreign issuer here, and whether
    // NFE_CODIGO is updated after the save.
    const bool propria = rtl::UpperCase(emitente) == rtl::UpperCase(par.GetCNPJCPF());
    if (!propria &&
        !Confirmar(rtl::Format("CNPJ do Emitente do CT-e (%s) é diferente da empresa atual (%s).\r\rImportar mesmo "
                               "assim?",
                               {emitente + " - " + c.emit.xNome, par.GetCNPJCPF() + " - " + par.GetRazaoSocial()}),
                   true))
        return false;
    // Id is the prefix "CTe" followed by the 44 digits of the key, so the key starts at index 3.
    // An Id of three characters or fewer gives an empty key, and the duplicate test is then
    // skipped.
    const std::string chave = c.infCte.Id.size() > 3 ? c.infCte.Id.substr(3, 44) : std::string();
    // This search moves the register itself, so it has to run before Novo opens the new row.
    if (!chave.empty() && Localizar("CTE_CHAVE", chave) && !TabelaPrincipal.IsEmpty())
        throw rtl::Exception(rtl::Format("%s '%s' já está cadastrada", {"CT-e", chave}));

    // Model 67 is the CT-e OS and 57 the ordinary CT-e. Only the former has its taker read as a
    // party with its own data; for others toma stays null, and the later tests on toma rely on
    // that.
    const bool os = c.ide.mod == 67;
    const cte::TToma* toma = os ? &c.toma : nullptr;
    // Zero means no such party. The taker's entry keeps it for any model other than 67.
    int codigos[7] = {};
    // All parties are matched before the row is created, because a match can open a prompt or
    // throw. The delivery place sits inside the recipient and the collection place inside the
    // sender, though each is matched as a party of its own.
    codigos[pRemetente] = casarPessoa(c.rem.CNPJCPF, c.rem.xNome, pRemetente);
    codigos[pDestinatario] = casarPessoa(c.dest.CNPJCPF, c.dest.xNome, pDestinatario);
    codigos[pEntrega] = casarPessoa(c.dest.locEnt.CNPJCPF, c.dest.locEnt.xNome, pEntrega);
    codigos[pColeta] = casarPessoa(c.rem.locColeta.CNPJCPF, c.rem.locColeta.xNome, pColeta);
    codigos[pExpedidor] = casarPessoa(c.exped.CNPJCPF, c.exped.xNome, pExpedidor);
    codigos[pRecebedor] = casarPessoa(c.receb.CNPJCPF, c.receb.xNome, pRecebedor);
    if (toma) codigos[pTomador] = casarPessoa(toma->CNPJCPF, toma->xNome, pTomador);

    TDataSet& t = TabelaPrincipal;
    bool gravado = false;
    {
        // The enclosing block sets how long this object lives: it is made before Novo and
        // destroyed after Gravar, or after Desistir when filling fails. Moving the save out of the
        // block would run it without the object.
        TRegrasDesligadas desligadas;
        for (const char* f : {"CFOP", "ICMS_CBENEF"}) desligadas.desligar(t.FieldByName(f), true, false);
        for (const char* f : {"NATUREZA_OPERACAO", "DESCRICAO_BENEF"}) desligadas.desligar(t.FieldByName(f), true, true);
        for (const char* s : kSufixos) {
            desligadas.desligar(t.FieldByName(std::string("CODIGO_") + s), true, false);
            desligadas.desligar(t.FieldByName(std::string("CPFCNPJ_") + s), true, false);
        }
        for (const char* f : {"PRESTACAO_VALOR", "PRESTACAO_VALOR_RECEBER", "ICMS_CST", "ICMS_BC", "ICMS_REDUCAO_BC",
                              "ICMS"})
            desligadas.desligar(t.FieldByName(f), false, true);
        // Short names for writing the main row by field type. D leaves the field untouched for a
        // zero date, which would otherwise be stored as 30/12/1899; dd does the same for the
        // detail rows.
        auto S = [&](const char* f, const std::string& v) { t.FieldByName(f)->SetAsString(v); };
        auto I = [&](const char* f, int v) { t.FieldByName(f)->SetAsInteger(v); };
        auto M = [&](const char* f, Currency v) { t.FieldByName(f)->SetAsCurrency(v); };
        auto D = [&](const char* f, rtl::TDateTime v) {
            if (v != 0) t.FieldByName(f)->SetAsDateTime(v);
        };
        // Stands before the try, so Desistir is reached only once Novo has returned and there is a
        // row to give up.
        Novo();
        try {
            const cte::TIde& ide = c.ide;
            S("MODELO", std::to_string(ide.mod));
            S("SERIE", std::to_string(ide.serie));
            I("NUMERO", ide.nCT);
            I("SITUACAO", 0);
            D("EMISSAO", ide.dhEmi);
            I("CFOP", ide.CFOP);
            // Some enumerations are stored by ordinal, as here, and others through a conversion to
            // text, as CTE_MODAL. Reordering the enumerators of the first kind would change the
            // meaning of stored data.
            I("CRT", static_cast<int>(c.emit.CRT));
            S("NATUREZA_OPERACAO", ide.natOp);
            S("CTE_MODAL", ModalParaStr(ide.modal));
            S("CTE_TIPO_SERVICO", cte::TipoServicoToStr(ide.tpServ));
            I("CTE_FINALIDADE", static_cast<int>(ide.tpCTe));
            S("CTE_FORMA_EMISSAO", TipoEmissaoParaStr(ide.tpEmis));
            I("FORMA_PAGAMENTO", static_cast<int>(ide.forPag));
            S("CTE_REFERENCIADO", ide.refCTE);
            S("CIDADE_EMISSAO", ide.xMunEnv);
            S("UF_EMISSAO", ide.UFEnv);
            I("CTE_GLOBALIZADO", ide.indGlobalizado == isnSim ? 1 : 0);
            I("TOMADOR", static_cast<int>(ide.toma03.toma));
            S("CTE_CHAVE", c.protCTe.chCTe);
            // The protocol fields come from the authorisation part of the file. When the receipt
            // date is zero, D leaves its column as Novo set it.
            S("CTE_PROTOCOLO_AUTORIZACAO", c.protCTe.nProt);
            D("CTE_DATAHORA_AUTORIZACAO", c.protCTe.dhRecbto);
            S("CTE_XML", xml);
            S("CARACTERISTICAS_ADICIONAIS", c.Compl.xCaracAd);
            S("CARACTERISTICAS_SERVICO", c.Compl.xCaracSer);
            S("OBS_GERAIS", linhas(c.Compl.xObs));
            S("ICMS_INF_ADICIONAIS", linhas(c.imp.infAdFisco));

            // The parties: the matched code and the document's own data.
            auto achado = [&](int codigo) { return codigo > 0 && Pessoas().Localizar("CODIGO", std::to_string(codigo)); };
            // Outside model 67 the sender is mandatory: with code 0 achado is false and the
            // message reads "Remetente '0' não encontrado". A CT-e OS without a sender skips the
            // block. achado searches by code again because the matching left the people register
            // on the last party searched.
            if (!os || codigos[pRemetente] > 0) {
                if (!achado(codigos[pRemetente]))
                    throw rtl::Exception(
                        rtl::Format("%s '%s' não encontrado", {"Remetente", std::to_string(codigos[pRemetente])}));
                const cte::TRem& r = c.rem;
                I("CODIGO_REMETENTE", codigos[pRemetente]);
                // Name, address and registration are taken from the document and not from the
                // people register, so the row shows the party as it was when the CT-e was issued.
                S("NOME_REMETENTE", r.xNome);
                S("FANTASIA_REMETENTE", r.xFant);
                S("CPFCNPJ_REMETENTE", pontuado(r.CNPJCPF));
                S("IE_REMETENTE", r.IE);
                S("LOGRADOURO_REMETENTE", r.enderReme.xLgr);
                S("NUMERO_REMETENTE", numeroInteiro(r.enderReme.nro));
                S("COMPLEMENTO_REMETENTE", r.enderReme.xCpl);
                S("BAIRRO_REMETENTE", r.enderReme.xBairro);
                S("CEP_REMETENTE", cepMascarado(r.enderReme.CEP));
                S("CIDADE_REMETENTE", r.enderReme.xMun);
                S("UF_REMETENTE", r.enderReme.UF);
            }
            // Start and end places belong to the journey, not to a party, so they are written even
            // when the sender or recipient block is skipped.
            S("CIDADE_INICIO", ide.xMunIni);
            S("UF_INICIO", ide.UFIni);
            // Same rule as for the sender: it may be absent only in model 67, and elsewhere the
            // exception leads to Desistir.
            if (!os || codigos[pDestinatario] > 0) {
                if (!achado(codigos[pDestinatario]))
                    throw rtl::Exception(
                        rtl::Format("%s '%s' não encontrado", {"Destinatário", std::to_string(codigos[pDestinatario])}));
                const cte::TDest& d = c.dest;
                I("CODIGO_DESTINATARIO", codigos[pDestinatario]);
                S("NOME_DESTINATARIO", d.xNome);
                S("CPFCNPJ_DESTINATARIO", pontuado(d.CNPJCPF));
                S("IE_DESTINATARIO", d.IE);
                S("SUFRAMA_DESTINATARIO", d.ISUF);
                S("TELEFONE_DESTINATARIO", d.fone);
                S("LOGRADOURO_DESTINATARIO", d.enderDest.xLgr);
                S("NUMERO_DESTINATARIO", numeroInteiro(d.enderDest.nro));
                S("COMPLEMENTO_DESTINATARIO", d.enderDest.xCpl);
                S("BAIRRO_DESTINATARIO", d.enderDest.xBairro);
                S("CEP_DESTINATARIO", cepMascarado(d.enderDest.CEP));
                S("CIDADE_DESTINATARIO", d.enderDest.xMun);
                S("UF_DESTINATARIO", d.enderDest.UF);
            }
            S("CIDADE_TERMINO", ide.xMunFim);
            S("UF_TERMINO", ide.UFFim);
            // The two places.
            auto local = [&](const cte::TLocColeta& l, const char* sufixo, int codigo, bool numeroInteiroLocal) {
                const std::string s = sufixo;
                // The flag is written before the early return, so a document without this place
                // gets an explicit 0 and the other columns stay as Novo left them. The joined name
                // is a temporary that lives until the call ends, which keeps the c_str pointer
                // valid.
                I(("TEM_LOCAL_" + s).c_str(), codigo > 0 ? 1 : 0);
                if (!achado(codigo)) return;
                I(("CODIGO_" + s).c_str(), codigo);
                S(("NOME_" + s).c_str(), l.xNome);
                S(("CPFCNPJ_" + s).c_str(), pontuado(l.CNPJCPF));
                S(("LOGRADOURO_" + s).c_str(), l.xLgr);
                // The two places differ here: a number "S/N" is stored as "0" for delivery but
                // stays "S/N" for collection.
                S(("NUMERO_" + s).c_str(), numeroInteiroLocal ? numeroInteiro(l.nro) : l.nro);
                S(("COMPLEMENTO_" + s).c_str(), l.xCpl);
                S(("BAIRRO_" + s).c_str(), l.xBairro);
                S(("CIDADE_" + s).c_str(), l.xMun);
                S(("UF_" + s).c_str(), l.UF);
            };
            local(c.dest.locEnt, "ENTREGA", codigos[pEntrega], true);
            local(c.rem.locColeta, "COLETA", codigos[pColeta], false);
            // Dispatcher, receiver and taker: the number and the CEP as text.
            auto outra = [&](const char* sufixo, int codigo, const std::string& doc, const std::string& nome,
                             const std::string& ie, const std::string& fone, const std::string& email,
                             const cte::TEndereco& e, bool docPontuado) {
                // These parties are optional in every model, so a missing one is skipped without
                // an exception, unlike the sender and recipient.
                if (!achado(codigo)) return;
                const std::string s = sufixo;
                I(("CODIGO_" + s).c_str(), codigo);
                S(("NOME_" + s).c_str(), nome);
                // The dispatcher and receiver are stored in the formatted form; the taker's
                // document goes in as the file has it.
                S(("CPFCNPJ_" + s).c_str(), docPontuado ? pontuado(doc) : doc);
                S(("IE_" + s).c_str(), ie);
                S(("TELEFONE_" + s).c_str(), fone);
                S(("EMAIL_" + s).c_str(), email);
                S(("LOGRADOURO_" + s).c_str(), e.xLgr);
                S(("NUMERO_" + s).c_str(), e.nro);
                S(("COMPLEMENTO_" + s).c_str(), e.xCpl);
                S(("BAIRRO_" + s).c_str(), e.xBairro);
                // Unlike the sender and recipient, the CEP is stored without a mask: 1310100 gives
                // "01310100", and a missing one gives "0" instead of an empty text.
                S(("CEP_" + s).c_str(), e.CEP == 0 ? std::string("0") : oitoDigitos(e.CEP));
                S(("CIDADE_" + s).c_str(), e.xMun);
                S(("UF_" + s).c_str(), e.UF);
            };
            outra("EXPEDIDOR", codigos[pExpedidor], c.exped.CNPJCPF, c.exped.xNome, c.exped.IE, c.exped.fone,
                  c.exped.email, c.exped.enderExped, true);
            outra("RECEBEDOR", codigos[pRecebedor], c.receb.CNPJCPF, c.receb.xNome, c.receb.IE, c.receb.fone,
                  c.receb.email, c.receb.enderReceb, true);
            if (toma) {
                outra("TOMADOR", codigos[pTomador], toma->CNPJCPF, toma->xNome, toma->IE, toma->fone, toma->email,
                      toma->enderToma, false);
                // The trade name is not among the arguments of outra, so it is written here under
                // the same condition that outra tests.
                if (achado(codigos[pTomador])) S("FANTASIA_TOMADOR", toma->xFant);
            }
            // The two models keep the taker's state registration indicator in different groups:
            // with the taker in model 67, in the identification otherwise.
            S("TIPO_IE_TOMADOR", IndicadorIEDestParaStr(os ? c.toma.indIEToma : ide.indIEToma));

            // Documents, cargo, values and bill.
            const cte::TInfCTeNorm& n = c.infCTeNorm;
            // Every detail row goes through this helper, so none is left unposted on the normal
            // path. If filling throws, Post is not reached and the outer catch gives up the whole
            // document.
            auto linha = [](db::TIBDataSet& d, const auto& preencher) {
                d.Append();
                preencher(d);
                d.Post();
            };
            auto ds = [](db::TDataSet& d, const char* f, const std::string& v) { d.FieldByName(f)->SetAsString(v); };
            auto dm = [](db::TDataSet& d, const char* f, Currency v) { d.FieldByName(f)->SetAsCurrency(v); };
            auto dd = [](db::TDataSet& d, const char* f, rtl::TDateTime v) {
                if (v != 0) d.FieldByName(f)->SetAsDateTime(v);
            };
            // The referenced documents go to three data sets: electronic invoices to
            // TabelaDetalhe, paper invoices to dstNF and other documents to dstOutros. An empty
            // list adds no row.
            for (int i = 0; i < n.infDoc.infNFe.Count(); ++i) {
                const auto& e = n.infDoc.infNFe[i];
                linha(TabelaDetalhe, [&](db::TDataSet& d) {
                    ds(d, "NFE_CHAVE", e.chave);
                    ds(d, "NFE_PIN", e.PIN);
                    dd(d, "NFE_DATA_PREV_ENTREGA", e.dPrev);
                });
            }
            for (int i = 0; i < n.infDoc.infNF.Count(); ++i) {
                const auto& e = n.infDoc.infNF[i];
                linha(dstNF, [&](db::TDataSet& d) {
                    ds(d, "NUMERO_ROMANEIO", e.nRoma);
                    ds(d, "NUMERO_PEDIDO", e.nPed);
                    ds(d, "MODELO", cte::ModeloNFCTeToStr(e.mod));
                    ds(d, "SERIE", e.serie);
                    // The paper invoice number is reduced to a whole number, so "12A" is stored as
                    // "0", whereas the number of other documents below is kept as text.
                    ds(d, "NUMERO", numeroInteiro(e.nDoc));
                    dd(d, "DATA_EMISSAO", e.dEmi);
                    dm(d, "BASECALC_ICMS", e.vBC);
                    dm(d, "VALOR_ICMS", e.vICMS);
                    dm(d, "BASECALC_ICMS_ST", e.vBCST);
                    dm(d, "VALOR_ICMS_ST", e.vST);
                    dm(d, "VALOR_PRODUTOS", e.vProd);
                    dm(d, "VALOR_NOTA", e.vNF);
                    d.FieldByName("CFOP")->SetAsInteger(e.nCFOP);
                    d.FieldByName("PESO_TOTAL")->SetAsFloat(e.nPeso.ToDouble());
                    ds(d, "PIN_SUFRAMA", e.PIN);
                    dd(d, "PREV_ENTREGA", e.dPrev);
                });
            }
            for (int i = 0; i < n.infDoc.infOutros.Count(); ++i) {
                const auto& e = n.infDoc.infOutros[i];
                linha(dstOutros, [&](db::TDataSet& d) {
                    ds(d, "TIPO", cte::TipoDocOutrosToStr(e.tpDoc));
                    ds(d, "DESCRICAO", e.descOutros);
                    ds(d, "NUMERO", e.nDoc);
                    dd(d, "DATA_EMISSAO", e.dEmi);
                    dm(d, "VALOR", e.vDocFisc);
                    dd(d, "PREV_ENTREGA", e.dPrev);
                });
            }
            for (int i = 0; i < n.infCarga.infQ.Count(); ++i) {
                const auto& e = n.infCarga.infQ[i];
                linha(dstCarga, [&](db::TDataSet& d) {
                    ds(d, "UNIDADE", UnidadeMedidaCargaParaStr(e.cUnid));
                    ds(d, "TIPO", e.tpMed);
                    d.FieldByName("QUANTIDADE")->SetAsFloat(e.qCarga.ToDouble());
                });
            }
            for (int i = 0; i < c.vPrest.Comp.Count(); ++i) {
                const auto& e = c.vPrest.Comp[i];
                linha(dstComponente, [&](db::TDataSet& d) {
                    // ITEM counts from 1 in the order of the file: the component at index 0
                    // becomes item 1. The instalments are numbered the same way.
                    d.FieldByName("ITEM")->SetAsInteger(i + 1);
                    ds(d, "NOME", e.xNome);
                    dm(d, "VALOR", e.vComp);
                });
            }
            // The bill's header is written without testing whether the document has one; only the
            // instalments depend on a list.
            S("FATURA_NUMERO", n.cobr.fat.nFat);
            M("FATURA_VALOR_ORIGINAL", n.cobr.fat.vOrig);
            M("FATURA_VALOR_DESCONTO", n.cobr.fat.vDesc);
            M("FATURA_VALOR_LIQUIDO", n.cobr.fat.vLiq);
            for (int i = 0; i < n.cobr.dup.Count(); ++i) {
                const auto& e = n.cobr.dup[i];
                linha(dstParcelas, [&](db::TDataSet& d) {
                    d.FieldByName("ITEM")->SetAsInteger(i + 1);
                    ds(d, "NUMERO", e.nDup);
                    dm(d, "VALOR", e.vDup);
                    dd(d, "VENCIMENTO", e.dVenc);
                });
            }
            // Written after the component rows are posted, so the total is the document's own
            // figure and is not added up from the components here.
            M("PRESTACAO_VALOR", c.vPrest.vTPrest);
            M("PRESTACAO_VALOR_RECEBER", c.vPrest.vRec);

            // ICMS by the group the document carries.
            const cte::TICMS& icms = c.imp.ICMS;
            // The branches below compare the text code first; the two cases without a code of
            // their own in those tests, tax due to another state and Simples Nacional, are
            // recognised by the enumeration value. A value that matches nothing leaves ICMS_CST
            // unwritten.
            const std::string cst = CSTICMSParaStr(icms.SituacaoTributaria);
            // The exempted amount arrives as a double and is converted to Currency here, together
            // with its benefit code. Groups 00 and SN do not call it.
            auto deson = [&](double v, const std::string& benef) {
                M("ICMS_DESONERADO", Currency::FromDouble(v));
                S("ICMS_CBENEF", benef);
            };
            if (cst == "00") {
                S("ICMS_CST", "00");
                M("ICMS_BC", icms.ICMS00.vBC);
                t.FieldByName("ICMS")->SetAsFloat(icms.ICMS00.pICMS.ToDouble());
                M("ICMS_VALOR", icms.ICMS00.vICMS);
            } else if (cst == "20") {
                S("ICMS_CST", "20");
                t.FieldByName("ICMS_REDUCAO_BC")->SetAsFloat(icms.ICMS20.pRedBC.ToDouble());
                M("ICMS_BC", icms.ICMS20.vBC);
                t.FieldByName("ICMS")->SetAsFloat(icms.ICMS20.pICMS.ToDouble());
                M("ICMS_VALOR", icms.ICMS20.vICMS);
                deson(icms.ICMS20.vICMSDeson, icms.ICMS20.cBenef);
            } else if (cst == "40" || cst == "41" || cst == "51") {
                // Codes 40, 41 and 51 share the group ICMS45, so the code itself is stored to keep
                // them apart. No base, rate or value is written for them.
                S("ICMS_CST", cst);
                deson(icms.ICMS45.vICMSDeson, icms.ICMS45.cBenef);
            } else if (cst == "60") {
                S("ICMS_CST", "60");
                // With tax already withheld only the credit is stored; the withheld base, rate and
                // value of this group are not copied.
                M("ICMS_CREDITO", icms.ICMS60.vCred);
                deson(icms.ICMS60.vICMSDeson, icms.ICMS60.cBenef);
            } else if (cst == "90") {
                S("ICMS_CST", "90");
                t.FieldByName("ICMS_REDUCAO_BC")->SetAsFloat(icms.ICMS90.pRedBC.ToDouble());
                M("ICMS_BC", icms.ICMS90.vBC);
                t.FieldByName("ICMS")->SetAsFloat(icms.ICMS90.pICMS.ToDouble());
                M("ICMS_VALOR", icms.ICMS90.vICMS);
                M("ICMS_CREDITO", icms.ICMS90.vCred);
                deson(icms.ICMS90.vICMSDeson, icms.ICMS90.cBenef);
            } else if (icms.SituacaoTributaria == cstICMSOutraUF) {
                // The tax due to another state, read back as "91".
                S("ICMS_CST", "91");
                t.FieldByName("ICMS_REDUCAO_BC")->SetAsFloat(icms.ICMSOutraUF.pRedBCOutraUF.ToDouble());
                M("ICMS_BC", icms.ICMSOutraUF.vBCOutraUF);
                t.FieldByName("ICMS")->SetAsFloat(icms.ICMSOutraUF.pICMSOutraUF.ToDouble());
                M("ICMS_VALOR", icms.ICMSOutraUF.vICMSOutraUF);
                deson(icms.ICMSOutraUF.vICMSDeson, icms.ICMSOutraUF.cBenef);
            } else if (icms.SituacaoTributaria == cstICMSSN) {
                // Only the code is stored; this branch copies no amounts.
                S("ICMS_CST", "SN");
            }
            // The tax burden as a percentage of the service value: taxes of 180.00 on 1200.00 give
            // 15. A value of zero or less skips the division and leaves the field as it was.
            if (c.vPrest.vTPrest > Currency(0))
                t.FieldByName("CARGA_TRIBUTARIA")->SetAsFloat(c.imp.vTotTrib.ToDouble() / c.vPrest.vTPrest.ToDouble() * 100);
            const cte::TICMSUFFim& uf = c.imp.ICMSUFFim;
            // The shares between the origin and destination states are copied without a condition,
            // so they are written for every model and tax situation.
            M("ICMS_BC_UF_DEST", uf.vBCUFFim);
            t.FieldByName("ICMS_FCP")->SetAsFloat(uf.pFCPUFFim.ToDouble());
            t.FieldByName("ICMS_UF_DEST")->SetAsFloat(uf.pICMSUFFim.ToDouble());
            t.FieldByName("ICMS_INTERESTADUAL")->SetAsFloat(uf.pICMSInter.ToDouble());
            t.FieldByName("ICMS_PARTILHA")->SetAsFloat(uf.pICMSInterPart.ToDouble());
            M("VALOR_ICMS_UF_DEST", uf.vICMSUFFim);
            M("VALOR_ICMS_UF_REM", uf.vICMSUFIni);
            // A CT-e OS brings its federal taxes in the file, and they are copied as they are. For
            // other models atualizarBasesPISCOFINS is called instead, once the service values and
            // the ICMS fields are in the row.
            if (os) {
                M("VALOR_PIS", c.imp.infTribFed.vPIS);
                M("VALOR_COFINS", c.imp.infTribFed.vCOFINS);
                M("VALOR_IR", c.imp.infTribFed.vIR);
                M("VALOR_INSS", c.imp.infTribFed.vINSS);
                M("VALOR_CSLL", c.imp.infTribFed.vCSLL);
            } else {
                atualizarBasesPISCOFINS();
            }

            // Previous documents: each issuer's paper documents, then its electronic ones.
            for (int i = 0; i < n.docAnt.emiDocAnt.Count(); ++i) {
                const auto& emi = n.docAnt.emiDocAnt[i];
                // The table of previous documents is flat while the file is nested, so the
                // issuer's data is repeated on each row. An issuer with two paper documents and
                // one electronic gives three rows; one without documents gives none.
                auto emissor = [&](db::TDataSet& d) {
                    ds(d, "CPF_CNPJ", emi.CNPJCPF);
                    ds(d, "NOME", emi.xNome);
                    ds(d, "IE", emi.IE);
                    ds(d, "UF", emi.UF);
                };
                for (int j = 0; j < emi.idDocAnt.Count(); ++j) {
                    const auto& id = emi.idDocAnt[j];
                    for (int k = 0; k < id.idDocAntPap.Count(); ++k) {
                        const auto& p = id.idDocAntPap[k];
                        linha(dstDocAnterior, [&](db::TDataSet& d) {
                            emissor(d);
                            ds(d, "TIPO", cte::TipoDocAnteriorToStr(p.tpDoc));
                            ds(d, "SERIE", p.serie);
                            ds(d, "SUBSERIE", p.subser);
                            ds(d, "NUMERO", numeroInteiro(p.nDoc));
                            dd(d, "DATA_EMISSAO", p.dEmi);
                        });
                    }
                    for (int k = 0; k < id.idDocAntEle.Count(); ++k) {
                        const auto& e = id.idDocAntEle[k];
                        linha(dstDocAnterior, [&](db::TDataSet& d) {
                            emissor(d);
                            ds(d, "TIPO", "57");
                            // The key may sit in either of two fields: chCTe is preferred, and
                            // chave is used when it is empty.
                            ds(d, "CHAVE_DFE", e.chCTe.empty() ? e.chave : e.chCTe);
                        });
                    }
                }
            }

            // Complement, annulment, substitution.
            if (ide.tpCTe == cte::tcComplemento) {
                // The register has room for one complemented key. When the list has several
                // entries only the first is kept, and the single group is read when the list is
                // empty.
                S("CHAVE_CTE_COMPLEMENTADO",
                  c.infCteCompList.Count() > 0 ? c.infCteCompList[0].chCTe : c.infCteComp.chCTe);
            } else if (ide.tpCTe == cte::tcAnulacao) {
                S("CHAVE_CTE_ANULADO", c.infCteAnu.chCte);
                D("EMISSAO_DOC_TOMADOR", c.infCteAnu.dEmi);
            } else if (ide.tpCTe == cte::tcSubstituto) {
                const cte::TInfCteSub& sub = n.infCteSub;
                S("CHAVE_CTE_SUBSTITUIDO", sub.chCte);
                // The taker's document is looked for in a fixed order: NF-e key (type 55), CT-e
                // key (type 57), then a paper invoice recognised by its model. The first one
                // filled wins, and "XX" marks that none was given.
                if (!sub.tomaICMS.refNFe.empty()) {
                    S("CHAVE_DOC_TOMADOR", sub.tomaICMS.refNFe);
                    S("TIPO_DOC_TOMADOR", "55");
                } else if (!sub.tomaICMS.refCte.empty()) {
                    S("CHAVE_DOC_TOMADOR", sub.tomaICMS.refCte);
                    S("TIPO_DOC_TOMADOR", "57");
                } else if (!sub.tomaICMS.refNF.mod.empty()) {
                    const cte::TRefNF& r = sub.tomaICMS.refNF;
                    S("CPFCNPJ_DOC_TOMADOR", r.CNPJCPF);
                    S("TIPO_DOC_TOMADOR", r.mod);
                    // A series or subseries of 0 is treated as not given and its column is left
                    // alone.
                    if (r.serie > 0) S("SERIE_DOC_TOMADOR", std::to_string(r.serie));
                    if (r.subserie > 0) S("SUBSERIE_DOC_TOMADOR", std::to_string(r.subserie));
                    I("NUMERO_DOC_TOMADOR", r.nro);
                    t.FieldByName("VALOR_DOC_TOMADOR")->SetAsCurrency(r.valor);
                    D("EMISSAO_DOC_TOMADOR", r.dEmi);
                } else {
                    S("TIPO_DOC_TOMADOR", "XX");
                    // The annulment key has moved between layouts: from version 3 it is read
                    // directly from the substitution group, before that from the group for a taker
                    // who does not pay ICMS.
                    S("CHAVE_DOC_TOMADOR", c.infCte.versao >= 3 ? sub.refCteAnu : sub.tomaNaoICMS.refCteAnu);
                }
                S("ALTERACAO_TOMADOR", sub.indAlteraToma == isnSim ? "1" : "0");
            }

            // Cargo, road and waterway.
            M("CARGA_VALOR", n.infCarga.vCarga);
            S("CARGA_PROD_PREDOM", n.infCarga.proPred);
            S("CARGA_OUTRAS_CARAC", n.infCarga.xOutCat);
            S("RNTRC", n.rodo.RNTRC);
            D("PREV_ENTREGA", n.rodo.dPrev);
            I("IND_LOTACAO", n.rodo.lota == cte::ltSim ? 0 : 1);
            // The drivers' data set has to be open before linha appends to it; the vehicles and
            // barges follow the same pattern.
            AbrirMotoristas();
            for (int i = 0; i < n.rodo.moto.Count(); ++i) {
                const auto& m = n.rodo.moto[i];
                linha(dstMotoristas, [&](db::TDataSet& d) {
                    // The driver row takes its link to the CT-e from the main row's ID, which
                    // therefore must already be filled at this point, before Gravar.
                    d.FieldByName("ID")->SetAsInteger(t.FieldByName("ID")->AsInteger());
                    ds(d, "CPF", m.CPF);
                    ds(d, "NOME", m.xNome);
                });
            }
            AbrirVeiculos();
            for (int i = 0; i < n.rodo.veic.Count(); ++i) {
                const auto& v = n.rodo.veic[i];
                linha(dstVeiculos, [&](db::TDataSet& d) {
                    ds(d, "RENAVAM", v.RENAVAM);
                    ds(d, "PLACA", v.placa);
                    d.FieldByName("TARA")->SetAsInteger(v.tara);
                    d.FieldByName("CAPACIDADE_KG")->SetAsInteger(v.capKG);
                    d.FieldByName("CAPACIDADE_M3")->SetAsInteger(v.capM3);
                    d.FieldByName("PROPRIEDADE")->SetAsInteger(static_cast<int>(v.tpProp));
                    d.FieldByName("TIPO")->SetAsInteger(static_cast<int>(v.tpVeic));
                    d.FieldByName("TIPO_RODADO")->SetAsInteger(static_cast<int>(v.tpRod));
                    d.FieldByName("TIPO_CARROCERIA")->SetAsInteger(static_cast<int>(v.tpCar));
                    ds(d, "UF", v.UF);
                    // An owner's document in the file means the vehicle belongs to a third party:
                    // PROP_EMITENTE becomes 0 and the owner's columns are filled. Without it the
                    // flag is 1 and those columns are not written.
                    const bool terceiro = !v.prop.CNPJCPF.empty();
                    d.FieldByName("PROP_EMITENTE")->SetAsInteger(terceiro ? 0 : 1);
                    if (terceiro) {
                        ds(d, "PROP_CPFCNPJ", pontuado(v.prop.CNPJCPF));
                        ds(d, "PROP_RNTRC", v.prop.RNTRC);
                        ds(d, "PROP_NOME", v.prop.xNome);
                        ds(d, "PROP_IE", v.prop.IE);
                        ds(d, "PROP_UF", v.prop.UF);
                        d.FieldByName("PROP_TIPO")->SetAsInteger(static_cast<int>(v.prop.tpProp));
                    }
                });
            }
            const cte::TAquav& aq = n.aquav;
            // The ship's name decides whether there is waterway data at all. When it is empty, the
            // waterway row and any barges in the file are skipped.
            if (!aq.xNavio.empty()) {
                // The fields are set and posted below without Append or Edit, so this call must
                // leave dstAquaviario on a row that can be written.
                PrepararAquaviario();
                db::TDataSet& a = dstAquaviario;
                a.FieldByName("ID")->SetAsInteger(t.FieldByName("ID")->AsInteger());
                dm(a, "BASECALC_AFRMM", aq.vPrest);
                dm(a, "VALOR_AFRMM", aq.vAFRMM);
                ds(a, "IDENTIFICACAO_NAVIO", aq.xNavio);
                ds(a, "NUMERO_VIAGEM", numeroInteiro(aq.nViag));
                ds(a, "DIRECAO", cte::DirecaoToStr(aq.direc));
                ds(a, "IRIN", aq.irin);
                // The waterway row is posted before the barges are opened and added.
                a.Post();
                AbrirBalsas();
                for (int i = 0; i < aq.balsa.Count(); ++i) {
                    const auto& b = aq.balsa[i];
                    linha(dstBalsa, [&](db::TDataSet& d) { ds(d, "DESCRICAO", b.xBalsa); });
                }
            }
        } catch (...) {
            // Nothing of the file stays half written in the register.
            Desistir();
            // The original exception goes on to the caller with its type and message, so the user
            // still learns which party or value stopped the import.
            throw;
        }
        // Details were only posted to their data sets up to here; this call asks for the document
        // to be saved. A false result skips the update below and is what the caller receives.
        gravado = Gravar();
    }

    // The key's code of the company's own document, once it is stored: a
    // build of the same number gives the same key.
    if (gravado && propria) {
        // Runs in its own transaction after the save, so a failure here cannot undo the imported
        // CT-e. It is logged and not raised, and the method still returns true.
        try {
            NaTransacaoPropria(FBancoDados, [&](db::TIBSQL& q) {
                q.SQL().SetText(
                    "update NFE_CODIGO set CODIGO = :CODIGO, DV = :DV where MODELO = :MODELO and SERIE = :SERIE and "
                    "NUMERO = :NUMERO");
                // The code and check digit come from the file, while model, series and number pick
                // the row. If NFE_CODIGO has no such row the update changes nothing and raises no
                // error.
                q.ParamByName("CODIGO")->SetAsInteger(c.ide.cCT);
                q.ParamByName("DV")->SetAsString(std::to_string(c.ide.cDV));
                q.ParamByName("MODELO")->SetAsString(std::to_string(c.ide.mod));
                q.ParamByName("SERIE")->SetAsString(std::to_string(c.ide.serie));
                q.ParamByName("NUMERO")->SetAsInteger(c.ide.nCT);
                q.ExecQuery();
            });
        } catch (const std::exception& e) {
            quarv::GravarLog(rtl::Format("[%s] %s.%s: %s", {"E", "TDMConhecimento", "ImportarCTE", e.what()}));
        }
    }
    return gravado;
}

}  // namespace quarv
