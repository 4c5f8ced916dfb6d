// A CT-e or CT-e OS file issued elsewhere (or an earlier copy of one of the
// company's own) written as a new row of the register with its details.
#include <cmath>
#include <string>

#include "business/transport/ConhecimentoDados.h"
#include "business/transport/RegrasDesligadas.h"
#include "common/Funcoes.h"
#include "common/Global.h"
#include "common/Parametro.h"
#include "common/TransacaoPropria.h"
#include "fiscal/cte/REZoCTe.h"
#include "fiscal/cte/REZoCTeConhecimentos.h"
#include "fiscal/cte/pcteConversaoCTe.h"
#include "fiscal/dfe/DocumentoRecebido.h"
#include "fiscal/dfe/pcnConversao.h"
#include "fiscal/dfe/pcnGerador.h"
#include "fiscal/dfe/pcnLeitor.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/FlagGuard.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"
#include "platform/xml/Xml.h"
#include "registers/Pessoas2Dados.h"

namespace quarv {

using db::TDataSet;
using rtl::Currency;

namespace {

// The seven parties in the order they are matched.
enum TParte { pRemetente, pDestinatario, pEntrega, pColeta, pExpedidor, pRecebedor, pTomador };

// Wording of one party for casarPessoa. A CPF/CNPJ that matches nobody uses Documento; a name that
// matches nobody uses Inicio and Fim around the name for the prompt, then Papel if the second
// search ends without a row too.
struct TTextosParte {
    const char* Documento;   // "CPF/CNPJ do ..." of "não cadastrado"
    const char* Inicio;      // the message before the name
    const char* Fim;         // and after it
    const char* Papel;       // of "não encontrado"
};

// Indexed directly by TParte, so the entries must stay in the order of the enum. A new party needs
// its entry at the same position in both.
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

// Endings of the party columns. ImportarCTE joins them to CODIGO_ and CPFCNPJ_, as in
// CODIGO_REMETENTE, to turn off the rules of those fields while the row is filled.
constexpr const char* kSufixos[] = {"REMETENTE", "DESTINATARIO", "ENTREGA", "COLETA", "EXPEDIDOR", "RECEBEDOR",
                                    "TOMADOR"};

// An empty document stays empty and is never passed to the formatter. The punctuated form serves
// both as the search key in CPF_CNPJ and as the value stored in the row.
std::string pontuado(const std::string& doc) { return doc.empty() ? std::string() : FormatarCPFCNPJ(doc); }

// "nro" as a whole number ("S/N" and other texts give 0).
std::string numeroInteiro(const std::string& nro) {
    // Going through an integer also drops blanks and leading zeros: " 0045 " is kept as "45", and
    // "12-A" as "0".
    int n = 0;
    return std::to_string(rtl::TryStrToInt(rtl::Trim(nro), n) ? n : 0);
}

// A CEP read as a number has lost its leading zeros; they are put back here, so 1310100 gives
// "01310100". The size is compared before subtracting because it is unsigned: a text longer than 8
// digits would otherwise ask for an enormous run of zeros.
std::string oitoDigitos(int cep) {
    std::string s = std::to_string(cep);
    return std::string(s.size() < 8 ? 8 - s.size() : 0, '0') + s;
}

// 99.999-999, empty for 0.
std::string cepMascarado(int cep) {
    // 0 is how a CEP missing from the document arrives, so it must not become "00.000-000".
    if (cep == 0) return {};
    const std::string d = oitoDigitos(cep);
    // The cut points rely on the padding to eight digits: 1310100 becomes "01310100" and then
    // "01.310-100".
    return d.substr(0, 2) + "." + d.substr(2, 3) + "-" + d.substr(5);
}

// Every semicolon becomes a line break, so "A;B" shows as two lines; the text does not tell a
// separator from a semicolon of ordinary punctuation.
std::string linhas(const std::string& s) { return rtl::StringReplace(s, ";", "\r\n", rtl::rfReplaceAll); }

}  // namespace

// Finds the registered person for one party of the document and returns its CODIGO. The CPF/CNPJ
// takes precedence: when one is given and not found the import ends, without trying the name. The
// person found remains the current record of Pessoas, so the next call moves away from it.
int TDMConhecimento::casarPessoa(const std::string& CNPJCPF, const std::string& Nome, int Parte) {
    TDMPessoas2& p = Pessoas();
    // Each party starts from a closed table, so that rows left by the search for the previous one
    // cannot be taken for a match of this one.
    p.TabelaPrincipal.Close();
    const TTextosParte& t = kTextos[Parte];
    // A document number identifies the person exactly, so there is no manual choice in this
    // branch: an unregistered one raises the exception with the number and the name from the file.
    if (!CNPJCPF.empty()) {
        const std::string doc = pontuado(CNPJCPF);
        if (!p.Localizar("CPF_CNPJ", doc) || p.TabelaPrincipal.IsEmpty())
            throw rtl::Exception(rtl::Format("%s '%s' não cadastrado", {t.Documento, doc + " - " + Nome}));
    } else if (!Nome.empty()) {
        // Without a CPF/CNPJ the name is tried as it stands. If that fails the user is told, and a
        // second search with further arguments follows the announced manual selection; ending that
        // one without a row stops the import.
        if (!p.Localizar("NOME_RAZAOSOCIAL", Nome) || p.TabelaPrincipal.IsEmpty()) {
            ui::ShowMessage(std::string(t.Inicio) + Nome + t.Fim);
            if (!p.Localizar("NOME_RAZAOSOCIAL", Nome, 2, true) || p.TabelaPrincipal.IsEmpty())
                throw rtl::Exception(rtl::Format("%s '%s' não encontrado", {t.Papel, Nome}));
        }
    } else {
        // Neither document nor name means that the file does not give this party. The import steps
        // test for a code above 0 before writing anything of it.
        return 0;
    }
    return p.TabelaPrincipal.FieldByName("CODIGO")->AsInteger();
}


namespace {

// One row appended to a detail, filled and posted.
template <class F>
void linha(db::TIBDataSet& d, const F& preencher) {
    // The callback only sets fields; opening and posting the row belong here. Each call therefore
    // yields exactly one row, and a callback that posted by itself would break the pairing.
    d.Append();
    preencher(d);
    d.Post();
}
// A text of the document in a column: kept to the column's width (the
// document itself is stored whole).
void ds(db::TDataSet& d, const char* f, const std::string& v) {
    // Only text columns with a declared width are cut: 75 characters in a column of 60 keep the
    // first 60. Other columns, and text without a width, receive the value whole.
    db::TField& c = *d.FieldByName(f);
    c.SetAsString(c.Size() > 0 && c.IsText() ? rtl::Copy(v, 1, c.Size()) : v);
}
void dm(db::TDataSet& d, const char* f, Currency v) { d.FieldByName(f)->SetAsCurrency(v); }
void dd(db::TDataSet& d, const char* f, rtl::TDateTime v) {
    // Zero is a date the document does not give. Writing it would store the zero day of TDateTime,
    // in 1899, instead of leaving the column as it was.
    if (v != 0) d.FieldByName(f)->SetAsDateTime(v);
}

// The issue instant the document's dhEmi says (its clock time and offset) on
// the company state's clock, as the register keeps the CT-e it issues; a time
// written without an offset is taken as the state's.
rtl::TDateTime EmissaoNoFuso(const std::string& Xml, rtl::TDateTime Escrita, const std::string& UF) {
    // The text of dhEmi is read again from the XML because Escrita holds only the clock time, with
    // no trace of the offset it was written with. If the ide group cannot be found, that clock
    // time is returned unchanged.
    TLeitor l;
    l.SetArquivo(Xml);
    if (!l.rExtrai(1, "ide")) return Escrita;
    const std::string texto = rtl::Trim(std::string(l.rCampoTexto("dhEmi")));
    int minutos = 0;
    // A full instant has 25 characters: 10 for the date, 1 for the T, 8 for the time and 6 for an
    // offset such as -03:00. The offset therefore starts at index 19. Any other length, or an
    // offset that cannot be read, leaves the written time as it is.
    if (texto.size() != 25 || !MinutosDoOffset(texto.substr(19), minutos)) return Escrita;
    // TDateTime counts in days and a day has 1440 minutes. With -03:00, minutos is -180, so
    // subtracting it adds 0.125 of a day and 14:30 becomes 17:30 UTC; the state's own offset is
    // applied after that.
    return DataHoraUTCNoFuso(Escrita - minutos / 1440.0, UF, TTimeZoneConf());
}

}  // namespace

// What the steps of an import share: the register's row, the document read
// and the people matched to its parties.
bool TDMConhecimento::pessoaLocalizada(int Codigo) {
    // Moves Pessoas to the person with this code. A code of 0, which casarPessoa gives for an
    // absent party, is answered without a search.
    return Codigo > 0 && Pessoas().Localizar("CODIGO", std::to_string(Codigo));
}

// Holds references and pointers only, so the dataset, the document, the codes and the text must
// outlive it. It is built on the stack of ImportarCTE or tomarDocumentoAutorizado and handed to
// the steps one after another.
struct TDMConhecimento::TImportacaoCTe {
    TDataSet& t;
    const cte::TCTe& c;
    bool os;
    // Null unless the document is of model 67; the steps use this to tell whether there is a taker
    // with data of its own to write.
    const cte::TToma* toma;
    // Seven codes indexed by TParte, 0 for a party that was not matched.
    const int* codigos;
    // The text that goes to CTE_XML, and from which the issue time is read again with its offset.
    const std::string& xml;
    // Cuts the value to the width of the column through ds, so it must not be used for a text that
    // has to be kept whole, such as the XML.
    void S(const char* f, const std::string& v) { ds(t, f, v); }
    void I(const char* f, int v) { t.FieldByName(f)->SetAsInteger(v); }
    void M(const char* f, Currency v) { t.FieldByName(f)->SetAsCurrency(v); }
    void D(const char* f, rtl::TDateTime v) {
        // A zero date leaves the column untouched, as in dd.
        if (v != 0) t.FieldByName(f)->SetAsDateTime(v);
    }
};


namespace {

// The values a document brings are taken as they are: the look-ups and the
// recalculations of the fields it sets stay off.
void desligarRegrasDoDocumento(TRegrasDesligadas& desligadas, TDataSet& t) {
    // The object that turns the rules off belongs to the caller. Its scope, and not that of this
    // function, has to enclose all the writes that follow.
    for (const char* f : {"CFOP", "ICMS_CBENEF"}) desligadas.desligar(t.FieldByName(f), true, false);
    for (const char* f : {"NATUREZA_OPERACAO", "DESCRICAO_BENEF"}) desligadas.desligar(t.FieldByName(f), true, true);
    for (const char* f : {"PRESTACAO_VALOR", "PRESTACAO_VALOR_RECEBER", "ICMS_CST", "ICMS_BC", "ICMS_REDUCAO_BC", "ICMS"})
        desligadas.desligar(t.FieldByName(f), false, true);
}

}  // namespace

// Rewrites the current row from a document, without matching people or touching parties, places
// and referenced documents. It neither opens nor saves the row: the caller must have it in a state
// that accepts writes and must save it afterwards.
void TDMConhecimento::tomarDocumentoAutorizado(const cte::TCTe& c, const std::string& XML) {
    TDataSet& t = TabelaPrincipal;
    TRegrasDesligadas desligadas;
    desligarRegrasDoDocumento(desligadas, t);
    // (the row's own number, series and parties: no check of them)
    for (const char* f : {"MODELO", "SERIE", "NUMERO", "CTE_GLOBALIZADO", "TOMADOR"})
        desligadas.desligar(t.FieldByName(f), true, false);
    const bool os = c.ide.mod == 67;
    // All zeros, because none of the steps called here reads the codes. A step that writes parties
    // could not be added without matching them first.
    const int codigos[7] = {};
    TImportacaoCTe x{t, c, os, os ? &c.toma : nullptr, codigos, XML};
    // The service's value first: the PIS and COFINS bases (and their
    // values, at the row's rates) follow it as the document's.
    x.M("PRESTACAO_VALOR", c.vPrest.vTPrest);
    x.M("PRESTACAO_VALOR_RECEBER", c.vPrest.vRec);
    importarCTeIdentificacao(x);
    importarCTeICMS(x);
    // Its components and its cargo, in place of those edited since.
    for (db::TIBDataSet* d : {&dstComponente, &dstCarga})
        while (!d->IsEmpty()) {
            // Each deletion shortens the detail, so the loop runs until it is empty instead of
            // counting rows. This has to come before importarCTeCargaEComponentes, which only
            // appends and would otherwise double the lines.
            d->First();
            d->Delete();
        }
    importarCTeCargaEComponentes(x);
    // For model 67 the cargo columns of the row are left as they are.
    if (!os) {
        const cte::TInfCTeNorm& n = c.infCTeNorm;
        x.M("CARGA_VALOR", n.infCarga.vCarga);
        x.S("CARGA_PROD_PREDOM", n.infCarga.proPred);
        x.S("CARGA_OUTRAS_CARAC", n.infCarga.xOutCat);
    }
}

// Returns true only when Gravar stored the new row. False means that a record was already being
// edited, that the user declined one of the questions, or that the save itself returned false; an
// unusable file, an unknown party or a repeated key raises an exception.
bool TDMConhecimento::ImportarCTE(const std::string& Arquivo) {
    if (!rtl::FileExists(Arquivo)) throw rtl::Exception(rtl::Format("Arquivo %s não existe", {Arquivo}));
    // A record in the middle of an edit or insertion is left alone: the import needs the same
    // table for its searches and for the new row.
    if (TabelaPrincipal.State() == db::TDataSetState::dsEdit || TabelaPrincipal.State() == db::TDataSetState::dsInsert)
        return false;
    FCTe->Conhecimentos().Clear();
    // The file is read once: what is checked, read and stored are its bytes.
    bool lido = false;
    // xml holds the bytes of the file and texto the same document in UTF-8. The reader, the layout
    // check and the stored column all use texto.
    std::string xml, texto;
    try {
        xml = rtl::ReadFileBytes(Arquivo);
        texto = xml::TextoXmlEmUtf8(xml);
        lido = FCTe->Conhecimentos().LoadFromString(texto);
        for (int i = 0; i < FCTe->Conhecimentos().Count(); ++i) FCTe->Conhecimentos()[i].SetNomeArq(Arquivo);
    } catch (const std::exception&) {
        // The failure is only noted here, so that the layout check below runs first and can name
        // the problem more precisely. If it raises nothing, the general message about an invalid
        // file is given.
        lido = false;
    }
    // Taken as it is, its signature not verified; but a field the layout of
    // its kind requires that is absent, or a value not of its form, is no
    // value of the document (and a document the reader could not take is
    // named so).
    bool documento = false;
    // Each kind is tried in turn. EDocumentoAusente means only that the text is not of that kind,
    // so the next is tried; any other exception means that the kind was recognised but its content
    // refused, and that ends the import.
    try {
        for (const TTipoDocumentoRecebido* tipo : {&DocumentoCTe, &DocumentoCTeOS, &DocumentoGTVe, &DocumentoCTeSimp}) {
            try {
                VerificarDocumentoRecebido(texto, *tipo, false);
            } catch (const EDocumentoAusente&) {
                continue;
            }
            documento = true;
            break;
        }
    } catch (const std::exception&) {
        // A refused document must not stay loaded in FCTe, which is shared by the rest of the
        // module.
        FCTe->Conhecimentos().Clear();
        throw;
    }
    // The count is tested before element 0 is touched, and a number of 0 counts as no number. Only
    // the first document is imported, even if the file loaded several.
    if (!documento || !lido || FCTe->Conhecimentos().Count() == 0 || FCTe->Conhecimentos()[0].CTe().ide.nCT == 0)
        throw rtl::Exception("Este não é um arquivo de CT-e válido");
    // This refers into the list held by FCTe. The list must not be cleared or reloaded until the
    // end of the method, since the update after the save still reads the number and the code from
    // it.
    const cte::TCTe& c = FCTe->Conhecimentos()[0].CTe();

    // The key looked at is the one in the authorisation protocol. A file without it can still be
    // imported, but CTE_CHAVE is filled from the same place and so receives an empty text.
    if (rtl::Trim(c.protCTe.chCTe).empty() &&
        !Confirmar("Arquivo é um CT-e não processado. Não consta chave do CT-e\r\rImportar mesmo assim?", true))
        return false;
    TParametros par(FBancoDados);
    // Punctuated so that it can be compared with the company's own number as the parameters give
    // it; bare digits would never equal a formatted text.
    const std::string emitente = pontuado(c.emit.CNPJ);
    // Besides deciding whether to ask the question below, this is passed on to the save through
    // FImportandoProprio and selects the update of NFE_CODIGO.
    const bool propria = rtl::UpperCase(emitente) == rtl::UpperCase(par.GetCNPJCPF());
    if (!propria &&
        !Confirmar(rtl::Format("CNPJ do Emitente do CT-e (%s) é diferente da empresa atual (%s).\r\rImportar mesmo "
                               "assim?",
                               {emitente + " - " + c.emit.xNome, par.GetCNPJCPF() + " - " + par.GetRazaoSocial()}),
                   true))
        return false;
    // The Id is the prefix "CTe" followed by the 44 digits of the key, so the key starts at index
    // 3. An Id with nothing after the prefix gives an empty key, and the search for a duplicate is
    // skipped.
    const std::string chave = c.infCte.Id.size() > 3 ? c.infCte.Id.substr(3, 44) : std::string();
    // Checked before the parties are matched, so the user is not asked to choose people for a file
    // that will be refused anyway. The search moves TabelaPrincipal, which is harmless to an edit
    // because none is open at this point.
    if (!chave.empty() && Localizar("CTE_CHAVE", chave) && !TabelaPrincipal.IsEmpty())
        throw rtl::Exception(rtl::Format("%s '%s' já está cadastrada", {"CT-e", chave}));

    const bool os = c.ide.mod == 67;
    const cte::TToma* toma = os ? &c.toma : nullptr;
    int codigos[7] = {};
    // All the parties are matched before Novo opens a row. An unregistered person or a cancelled
    // choice then stops the import with nothing to undo.
    codigos[pRemetente] = casarPessoa(c.rem.CNPJCPF, c.rem.xNome, pRemetente);
    codigos[pDestinatario] = casarPessoa(c.dest.CNPJCPF, c.dest.xNome, pDestinatario);
    codigos[pEntrega] = casarPessoa(c.dest.locEnt.CNPJCPF, c.dest.locEnt.xNome, pEntrega);
    codigos[pColeta] = casarPessoa(c.rem.locColeta.CNPJCPF, c.rem.locColeta.xNome, pColeta);
    codigos[pExpedidor] = casarPessoa(c.exped.CNPJCPF, c.exped.xNome, pExpedidor);
    codigos[pRecebedor] = casarPessoa(c.receb.CNPJCPF, c.receb.xNome, pRecebedor);
    // In the other models the taker's slot stays 0, and the taker is recorded only by the
    // indicator that goes to TOMADOR.
    if (toma) codigos[pTomador] = casarPessoa(toma->CNPJCPF, toma->xNome, pTomador);

    TDataSet& t = TabelaPrincipal;
    bool gravado = false;
    {
        // This block encloses the opening of the row, the filling and the save, so the field rules
        // stay off for all three. The update of NFE_CODIGO comes after it.
        TRegrasDesligadas desligadas;
        desligarRegrasDoDocumento(desligadas, t);
        // For all seven parties the code and the CPF/CNPJ are written as matched and as read. A
        // look-up started by either would replace the name and address of the document with those
        // of the register.
        for (const char* s : kSufixos) {
            desligadas.desligar(t.FieldByName(std::string("CODIGO_") + s), true, false);
            desligadas.desligar(t.FieldByName(std::string("CPFCNPJ_") + s), true, false);
        }
        // The new record may bring defaults of its own, so it is opened before any step writes;
        // importarCTePartes then clears those of the parties that the document leaves out.
        Novo();
        try {
            // The document kept as its UTF-8 text (a file in ISO-8859-1 or
            // UTF-16 is no text of the column; the signature, over the
            // canonical form, is the same).
            TImportacaoCTe x{t, c, os, toma, codigos, texto};
            importarCTeIdentificacao(x);
            importarCTePartes(x);
            importarCTeLocais(x);
            importarCTeOutrasPartes(x);
            importarCTeDocumentos(x);
            // Comes after importarCTeDocumentos, which writes PRESTACAO_VALOR: the PIS and COFINS
            // bases updated at the end of this step follow that value.
            importarCTeICMS(x);
            importarCTeDocumentosAnteriores(x);
            importarCTeTipo(x);
            importarCTeModal(x);
        } catch (...) {
            // Nothing of the file stays half written in the register.
            Desistir();
            // The original error goes on to the caller once the row has been abandoned.
            throw;
        }
        // The flags are raised only around the save, after all the steps have run. The second one
        // takes the value of propria, so Gravar can tell a copy of the company's own CT-e from one
        // issued elsewhere.
        rtl::TFlagGuard importando(FImportando), proprioGuard(FImportandoProprio, propria);
        gravado = Gravar();
    }

    // The key's code of the company's own document, once it is stored: a
    // build of the same number gives the same key.
    if (gravado && propria) {
        // By now the CT-e is stored, so a failure here is only logged and the method still returns
        // true.
        try {
            NaTransacaoPropria(FBancoDados, [&](db::TIBSQL& q) {
                q.SQL().SetText(
                    "update NFE_CODIGO set CODIGO = :CODIGO, DV = :DV where MODELO = :MODELO and SERIE = :SERIE and "
                    "NUMERO = :NUMERO");
                // The numeric code and the check digit are both part of the access key, and the
                // code cannot be worked out from the number alone. If no row has this model,
                // series and number, the update changes nothing.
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

// Identification, authorisation and texts.
void TDMConhecimento::importarCTeIdentificacao(TImportacaoCTe& x) {
    const cte::TCTe& c = x.c;
    const std::string& xml = x.xml;
    const cte::TIde& ide = c.ide;
    x.S("MODELO", std::to_string(ide.mod));
    x.S("SERIE", std::to_string(ide.serie));
    x.I("NUMERO", ide.nCT);
    x.I("SITUACAO", 0);
    // The day and the time of day of the register, its save joining them.
    const rtl::TDateTime emissao = EmissaoNoFuso(xml, ide.dhEmi, TParametros(FBancoDados).GetUF());
    x.D("EMISSAO", emissao);
    // The whole part of a TDateTime is the day and the fraction the time: 45000.75 leaves 0.75,
    // which is 18:00. The test is on the full instant and not on the fraction, so an issue at
    // exactly midnight still gets its time written.
    if (emissao != 0) x.t.FieldByName("HORA_EMISSAO")->SetAsDateTime(emissao - std::floor(emissao));
    x.I("CFOP", ide.CFOP);
    x.I("CRT", static_cast<int>(c.emit.CRT));
    x.S("NATUREZA_OPERACAO", ide.natOp);
    x.S("CTE_MODAL", ModalParaStr(ide.modal));
    x.S("CTE_TIPO_SERVICO", cte::TipoServicoToStr(ide.tpServ));
    x.I("CTE_FINALIDADE", static_cast<int>(ide.tpCTe));
    x.S("CTE_FORMA_EMISSAO", TipoEmissaoParaStr(ide.tpEmis));
    x.I("FORMA_PAGAMENTO", static_cast<int>(ide.forPag));
    x.S("CTE_REFERENCIADO", ide.refCTE);
    x.S("CIDADE_EMISSAO", ide.xMunEnv);
    x.S("UF_EMISSAO", ide.UFEnv);
    x.I("CTE_GLOBALIZADO", ide.indGlobalizado == isnSim ? 1 : 0);
    x.I("TOMADOR", static_cast<int>(ide.toma03.toma));
    // Taken from the protocol and not from the Id, as are the protocol number and the time of
    // authorisation below.
    x.S("CTE_CHAVE", c.protCTe.chCTe);
    x.S("CTE_PROTOCOLO_AUTORIZACAO", c.protCTe.nProt);
    x.D("CTE_DATAHORA_AUTORIZACAO", c.protCTe.dhRecbto);
    // Set directly instead of through S, which would cut the text to the width of the column; a
    // shortened XML would be useless as the stored document.
    x.t.FieldByName("CTE_XML")->SetAsString(xml);
    x.S("CARACTERISTICAS_ADICIONAIS", c.Compl.xCaracAd);
    x.S("CARACTERISTICAS_SERVICO", c.Compl.xCaracSer);
    x.S("OBS_GERAIS", linhas(c.Compl.xObs));
    x.S("ICMS_INF_ADICIONAIS", linhas(c.imp.infAdFisco));
}

// The parties: the matched code and the document's own data.
void TDMConhecimento::importarCTePartes(TImportacaoCTe& x) {
    const cte::TCTe& c = x.c;
    const int* codigos = x.codigos;
    const cte::TIde& ide = x.c.ide;
    // A party the document gives was matched (or refused) already; one it
    // leaves out, as its layout allows, stays empty: none of the new
    // record's defaults (the company as the sender) is taken for it.
    auto semParte = [&](const std::string& sufixo) {
        // Goes through the fields by name, so a new column of a party is covered without being
        // listed here. Only stored fields ending in an underscore and the suffix are cleared:
        // CODIGO_REMETENTE is, a calculated field is not. Fields already null are skipped.
        for (int i = 0; i < x.t.Fields().Count(); ++i)
            if (db::TField* f = x.t.Fields()[i]; f->FieldKind() == db::TFieldKind::fkData && f->FieldName().size() > sufixo.size() &&
                f->FieldName().ends_with("_" + sufixo) && !f->IsNull())
                f->Clear();
    };
    // Runs before any party is written. The delivery and collection places are not cleared here;
    // importarCTeLocais marks them as present or absent with TEM_LOCAL_.
    if (codigos[pRemetente] <= 0) semParte("REMETENTE");
    if (codigos[pDestinatario] <= 0) semParte("DESTINATARIO");
    if (codigos[pExpedidor] <= 0) semParte("EXPEDIDOR");
    if (codigos[pRecebedor] <= 0) semParte("RECEBEDOR");
    if (codigos[pRemetente] > 0) {
        // Pessoas stands on whichever party was matched last, so it is moved back to this one
        // before its fields are written. If the person is no longer found, the exception makes
        // ImportarCTE abandon the row.
        if (!pessoaLocalizada(codigos[pRemetente]))
            throw rtl::Exception(
                rtl::Format("%s '%s' não encontrado", {"Remetente", std::to_string(codigos[pRemetente])}));
        const cte::TRem& r = c.rem;
        x.I("CODIGO_REMETENTE", codigos[pRemetente]);
        x.S("NOME_REMETENTE", r.xNome);
        x.S("FANTASIA_REMETENTE", r.xFant);
        x.S("CPFCNPJ_REMETENTE", pontuado(r.CNPJCPF));
        x.S("IE_REMETENTE", r.IE);
        x.S("LOGRADOURO_REMETENTE", r.enderReme.xLgr);
        // This column takes whole numbers only, so an address marked "S/N" is stored as "0".
        x.S("NUMERO_REMETENTE", numeroInteiro(r.enderReme.nro));
        x.S("COMPLEMENTO_REMETENTE", r.enderReme.xCpl);
        x.S("BAIRRO_REMETENTE", r.enderReme.xBairro);
        x.S("CEP_REMETENTE", cepMascarado(r.enderReme.CEP));
        x.S("CIDADE_REMETENTE", r.enderReme.xMun);
        x.S("UF_REMETENTE", r.enderReme.UF);
    }
    // The places where the service starts and ends belong to the identification of the document,
    // not to the parties, so they are written even when the sender or the recipient is missing.
    x.S("CIDADE_INICIO", ide.xMunIni);
    x.S("UF_INICIO", ide.UFIni);
    if (codigos[pDestinatario] > 0) {
        if (!pessoaLocalizada(codigos[pDestinatario]))
            throw rtl::Exception(
                rtl::Format("%s '%s' não encontrado", {"Destinatário", std::to_string(codigos[pDestinatario])}));
        const cte::TDest& d = c.dest;
        x.I("CODIGO_DESTINATARIO", codigos[pDestinatario]);
        x.S("NOME_DESTINATARIO", d.xNome);
        x.S("CPFCNPJ_DESTINATARIO", pontuado(d.CNPJCPF));
        x.S("IE_DESTINATARIO", d.IE);
        x.S("SUFRAMA_DESTINATARIO", d.ISUF);
        x.S("TELEFONE_DESTINATARIO", d.fone);
        x.S("LOGRADOURO_DESTINATARIO", d.enderDest.xLgr);
        x.S("NUMERO_DESTINATARIO", numeroInteiro(d.enderDest.nro));
        x.S("COMPLEMENTO_DESTINATARIO", d.enderDest.xCpl);
        x.S("BAIRRO_DESTINATARIO", d.enderDest.xBairro);
        x.S("CEP_DESTINATARIO", cepMascarado(d.enderDest.CEP));
        x.S("CIDADE_DESTINATARIO", d.enderDest.xMun);
        x.S("UF_DESTINATARIO", d.enderDest.UF);
    }
    x.S("CIDADE_TERMINO", ide.xMunFim);
    x.S("UF_TERMINO", ide.UFFim);
}

// The two places.
void TDMConhecimento::importarCTeLocais(TImportacaoCTe& x) {
    const cte::TCTe& c = x.c;
    const int* codigos = x.codigos;
    // Builds the column names from the suffix, so both places share one body. TEM_LOCAL_ is
    // written in either case, 1 for a matched place and 0 for none, which also replaces a default
    // of the new record.
    auto local = [&](const cte::TLocColeta& l, const char* sufixo, int codigo, bool numeroInteiroLocal) {
        const std::string s = sufixo;
        x.I(("TEM_LOCAL_" + s).c_str(), codigo > 0 ? 1 : 0);
        // Unlike the sender and the recipient, a place that cannot be located is passed over
        // without an exception.
        if (!pessoaLocalizada(codigo)) return;
        x.I(("CODIGO_" + s).c_str(), codigo);
        x.S(("NOME_" + s).c_str(), l.xNome);
        x.S(("CPFCNPJ_" + s).c_str(), pontuado(l.CNPJCPF));
        x.S(("LOGRADOURO_" + s).c_str(), l.xLgr);
        // The two places differ here: "S/N" becomes "0" for the delivery but stays "S/N" for the
        // collection.
        x.S(("NUMERO_" + s).c_str(), numeroInteiroLocal ? numeroInteiro(l.nro) : l.nro);
        x.S(("COMPLEMENTO_" + s).c_str(), l.xCpl);
        x.S(("BAIRRO_" + s).c_str(), l.xBairro);
        x.S(("CIDADE_" + s).c_str(), l.xMun);
        x.S(("UF_" + s).c_str(), l.UF);
    };
    local(c.dest.locEnt, "ENTREGA", codigos[pEntrega], true);
    local(c.rem.locColeta, "COLETA", codigos[pColeta], false);
}

// Dispatcher, receiver and taker: the number and the CEP as text.
void TDMConhecimento::importarCTeOutrasPartes(TImportacaoCTe& x) {
    const cte::TToma* toma = x.toma;
    const cte::TCTe& c = x.c;
    const bool os = x.os;
    const int* codigos = x.codigos;
    const cte::TIde& ide = x.c.ide;
    // The source structures have different types, so their common values are passed one by one.
    // Nothing is written when the person is not located, and no exception is raised.
    auto outra = [&](const char* sufixo, int codigo, const std::string& doc, const std::string& nome,
                     const std::string& ie, const std::string& fone, const std::string& email,
                     const cte::TEndereco& e, bool docPontuado) {
        if (!pessoaLocalizada(codigo)) return;
        const std::string s = sufixo;
        x.I(("CODIGO_" + s).c_str(), codigo);
        x.S(("NOME_" + s).c_str(), nome);
        // The dispatcher and the receiver get the punctuated number, while the taker's is stored
        // as it comes in the document.
        x.S(("CPFCNPJ_" + s).c_str(), docPontuado ? pontuado(doc) : doc);
        x.S(("IE_" + s).c_str(), ie);
        x.S(("TELEFONE_" + s).c_str(), fone);
        x.S(("EMAIL_" + s).c_str(), email);
        x.S(("LOGRADOURO_" + s).c_str(), e.xLgr);
        x.S(("NUMERO_" + s).c_str(), e.nro);
        x.S(("COMPLEMENTO_" + s).c_str(), e.xCpl);
        x.S(("BAIRRO_" + s).c_str(), e.xBairro);
        // Eight bare digits, without the mask used for the sender and the recipient: 1310100 is
        // stored as "01310100". A missing CEP is the single digit "0", not eight zeros.
        x.S(("CEP_" + s).c_str(), e.CEP == 0 ? std::string("0") : oitoDigitos(e.CEP));
        x.S(("CIDADE_" + s).c_str(), e.xMun);
        x.S(("UF_" + s).c_str(), e.UF);
    };
    outra("EXPEDIDOR", codigos[pExpedidor], c.exped.CNPJCPF, c.exped.xNome, c.exped.IE, c.exped.fone,
          c.exped.email, c.exped.enderExped, true);
    outra("RECEBEDOR", codigos[pRecebedor], c.receb.CNPJCPF, c.receb.xNome, c.receb.IE, c.receb.fone,
          c.receb.email, c.receb.enderReceb, true);
    if (toma) {
        outra("TOMADOR", codigos[pTomador], toma->CNPJCPF, toma->xNome, toma->IE, toma->fone, toma->email,
              toma->enderToma, false);
        // Only the taker has a trade name among these three, so it is written apart, under the
        // same condition as its other fields.
        if (pessoaLocalizada(codigos[pTomador])) x.S("FANTASIA_TOMADOR", toma->xFant);
    }
    // The indicator is in the taker's own group for model 67 and in the identification for the
    // others. It is written even when no taker was matched.
    x.S("TIPO_IE_TOMADOR", IndicadorIEDestParaStr(os ? c.toma.indIEToma : ide.indIEToma));
}

// Documents, cargo, values and bill.
void TDMConhecimento::importarCTeDocumentos(TImportacaoCTe& x) {
    const cte::TCTe& c = x.c;
    const cte::TInfCTeNorm& n = c.infCTeNorm;
    // The three lists of the document, electronic invoices, paper invoices and other documents, go
    // to three separate details, in the order of the file. An empty list adds no rows.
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
            // A number that is not an integer is stored as "0", whereas the other documents
            // further down keep theirs as text.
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
    // Kept as a step of its own because tomarDocumentoAutorizado repeats it on an existing row
    // without the rest of this method.
    importarCTeCargaEComponentes(x);
    x.S("FATURA_NUMERO", n.cobr.fat.nFat);
    x.M("FATURA_VALOR_ORIGINAL", n.cobr.fat.vOrig);
    x.M("FATURA_VALOR_DESCONTO", n.cobr.fat.vDesc);
    x.M("FATURA_VALOR_LIQUIDO", n.cobr.fat.vLiq);
    for (int i = 0; i < n.cobr.dup.Count(); ++i) {
        const auto& e = n.cobr.dup[i];
        linha(dstParcelas, [&](db::TDataSet& d) {
            // The instalments are numbered from 1 in the order of the file; the number given by
            // the document goes to NUMERO.
            d.FieldByName("ITEM")->SetAsInteger(i + 1);
            ds(d, "NUMERO", e.nDup);
            dm(d, "VALOR", e.vDup);
            dd(d, "VENCIMENTO", e.dVenc);
        });
    }
    // Must be set before importarCTeICMS runs, which divides by the document's value and updates
    // the PIS and COFINS bases of the row.
    x.M("PRESTACAO_VALOR", c.vPrest.vTPrest);
    x.M("PRESTACAO_VALOR_RECEBER", c.vPrest.vRec);
}

// Only appends. It expects both details to be empty: a new record has them so, and
// tomarDocumentoAutorizado empties them beforehand.
void TDMConhecimento::importarCTeCargaEComponentes(TImportacaoCTe& x) {
    const cte::TCTe& c = x.c;
    const cte::TInfCTeNorm& n = c.infCTeNorm;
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
            d.FieldByName("ITEM")->SetAsInteger(i + 1);
            ds(d, "NOME", e.xNome);
            dm(d, "VALOR", e.vComp);
        });
    }
}

// ICMS by the group the document carries.
void TDMConhecimento::importarCTeICMS(TImportacaoCTe& x) {
    // Picks the branch by the tax situation and writes only the columns that the matching group
    // supplies. The rates are percentages and the values amounts of money, both copied from the
    // document and not recalculated.
    TDataSet& t = x.t;
    const cte::TCTe& c = x.c;
    const bool os = x.os;
    const cte::TICMS& icms = c.imp.ICMS;
    const std::string cst = CSTICMSParaStr(icms.SituacaoTributaria);
    // The exempted value comes from the document structure as a double and is turned into Currency
    // before it is stored. The branches for "00" and "SN" do not call this.
    auto deson = [&](double v, const std::string& benef) {
        x.M("ICMS_DESONERADO", Currency::FromDouble(v));
        x.S("ICMS_CBENEF", benef);
    };
    if (cst == "00") {
        x.S("ICMS_CST", "00");
        x.M("ICMS_BC", icms.ICMS00.vBC);
        t.FieldByName("ICMS")->SetAsFloat(icms.ICMS00.pICMS.ToDouble());
        x.M("ICMS_VALOR", icms.ICMS00.vICMS);
    } else if (cst == "20") {
        x.S("ICMS_CST", "20");
        t.FieldByName("ICMS_REDUCAO_BC")->SetAsFloat(icms.ICMS20.pRedBC.ToDouble());
        x.M("ICMS_BC", icms.ICMS20.vBC);
        t.FieldByName("ICMS")->SetAsFloat(icms.ICMS20.pICMS.ToDouble());
        x.M("ICMS_VALOR", icms.ICMS20.vICMS);
        deson(icms.ICMS20.vICMSDeson, icms.ICMS20.cBenef);
    } else if (cst == "40" || cst == "41" || cst == "51") {
        // Three situations share one group of the document, so the code is stored as it was read
        // instead of as a constant.
        x.S("ICMS_CST", cst);
        deson(icms.ICMS45.vICMSDeson, icms.ICMS45.cBenef);
    } else if (cst == "60") {
        x.S("ICMS_CST", "60");
        x.M("ICMS_CREDITO", icms.ICMS60.vCred);
        deson(icms.ICMS60.vICMSDeson, icms.ICMS60.cBenef);
    } else if (cst == "90") {
        x.S("ICMS_CST", "90");
        t.FieldByName("ICMS_REDUCAO_BC")->SetAsFloat(icms.ICMS90.pRedBC.ToDouble());
        x.M("ICMS_BC", icms.ICMS90.vBC);
        t.FieldByName("ICMS")->SetAsFloat(icms.ICMS90.pICMS.ToDouble());
        x.M("ICMS_VALOR", icms.ICMS90.vICMS);
        x.M("ICMS_CREDITO", icms.ICMS90.vCred);
        deson(icms.ICMS90.vICMSDeson, icms.ICMS90.cBenef);
    } else if (icms.SituacaoTributaria == cstICMSOutraUF) {
        // The tax due to another state, read back as "91".
        x.S("ICMS_CST", "91");
        t.FieldByName("ICMS_REDUCAO_BC")->SetAsFloat(icms.ICMSOutraUF.pRedBCOutraUF.ToDouble());
        x.M("ICMS_BC", icms.ICMSOutraUF.vBCOutraUF);
        t.FieldByName("ICMS")->SetAsFloat(icms.ICMSOutraUF.pICMSOutraUF.ToDouble());
        x.M("ICMS_VALOR", icms.ICMSOutraUF.vICMSOutraUF);
        deson(icms.ICMSOutraUF.vICMSDeson, icms.ICMSOutraUF.cBenef);
    } else if (icms.SituacaoTributaria == cstICMSSN) {
        // Only the mark is stored here: no base, rate or value is written for this situation.
        x.S("ICMS_CST", "SN");
    }
    // The tax burden is a percentage of the service's value: 36.50 of taxes on 200.00 gives 18.25.
    // Without a value above zero there is nothing to divide by, and the column is left alone.
    if (c.vPrest.vTPrest > Currency(0))
        t.FieldByName("CARGA_TRIBUTARIA")->SetAsFloat(c.imp.vTotTrib.ToDouble() / c.vPrest.vTPrest.ToDouble() * 100);
    const cte::TICMSUFFim& uf = c.imp.ICMSUFFim;
    // The share between the two states is copied without testing whether the document has the
    // group.
    x.M("ICMS_BC_UF_DEST", uf.vBCUFFim);
    t.FieldByName("ICMS_FCP")->SetAsFloat(uf.pFCPUFFim.ToDouble());
    t.FieldByName("ICMS_UF_DEST")->SetAsFloat(uf.pICMSUFFim.ToDouble());
    t.FieldByName("ICMS_INTERESTADUAL")->SetAsFloat(uf.pICMSInter.ToDouble());
    t.FieldByName("ICMS_PARTILHA")->SetAsFloat(uf.pICMSInterPart.ToDouble());
    x.M("VALOR_ICMS_UF_DEST", uf.vICMSUFFim);
    x.M("VALOR_ICMS_UF_REM", uf.vICMSUFIni);
    // Model 67 carries its federal taxes, which are copied. For the others the PIS and COFINS
    // bases are brought up to date from the row, so PRESTACAO_VALOR must already hold the
    // document's value.
    if (os) {
        x.M("VALOR_PIS", c.imp.infTribFed.vPIS);
        x.M("VALOR_COFINS", c.imp.infTribFed.vCOFINS);
        x.M("VALOR_IR", c.imp.infTribFed.vIR);
        x.M("VALOR_INSS", c.imp.infTribFed.vINSS);
        x.M("VALOR_CSLL", c.imp.infTribFed.vCSLL);
    } else {
        atualizarBasesPISCOFINS();
    }
}

// Previous documents: each issuer's paper documents, then its electronic ones.
void TDMConhecimento::importarCTeDocumentosAnteriores(TImportacaoCTe& x) {
    // Three levels of the document, issuer, group and document, are flattened into one detail. An
    // issuer with two paper documents and one electronic one gives three rows, each repeating the
    // issuer's data.
    const cte::TInfCTeNorm& n = x.c.infCTeNorm;
    for (int i = 0; i < n.docAnt.emiDocAnt.Count(); ++i) {
        const auto& emi = n.docAnt.emiDocAnt[i];
        // Writes the issuer's columns into the row being filled, and is shared by the paper and
        // the electronic documents so that both carry the same ones.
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
                    // An electronic previous document is recorded as model 57, the CT-e, and is
                    // identified by its key alone, without series, number or date.
                    ds(d, "TIPO", "57");
                    // The key can come in either of two fields; chCTe is preferred and chave is
                    // used only when it is empty.
                    ds(d, "CHAVE_DFE", e.chCTe.empty() ? e.chave : e.chCTe);
                });
            }
        }
    }
}

// Complement, annulment, substitution.
void TDMConhecimento::importarCTeTipo(TImportacaoCTe& x) {
    // Writes the link to the earlier CT-e for the three special types. A document of any other
    // type leaves these columns as they are.
    TDataSet& t = x.t;
    const cte::TCTe& c = x.c;
    const cte::TIde& ide = x.c.ide;
    const cte::TInfCTeNorm& n = x.c.infCTeNorm;
    if (ide.tpCTe == cte::tcComplemento) {
        // The complemented CT-e may come as a list or as a single group. Of a list only the first
        // key is kept, as the row has one column for it.
        x.S("CHAVE_CTE_COMPLEMENTADO",
          c.infCteCompList.Count() > 0 ? c.infCteCompList[0].chCTe : c.infCteComp.chCTe);
    } else if (ide.tpCTe == cte::tcAnulacao) {
        x.S("CHAVE_CTE_ANULADO", c.infCteAnu.chCte);
        x.D("EMISSAO_DOC_TOMADOR", c.infCteAnu.dEmi);
    } else if (ide.tpCTe == cte::tcSubstituto) {
        const cte::TInfCteSub& sub = n.infCteSub;
        x.S("CHAVE_CTE_SUBSTITUIDO", sub.chCte);
        // The taker's document is looked for in a fixed order: an NF-e (55), then a CT-e (57),
        // then a paper invoice, whose model is kept as written. The first one present decides, and
        // the others are not read.
        if (!sub.tomaICMS.refNFe.empty()) {
            x.S("CHAVE_DOC_TOMADOR", sub.tomaICMS.refNFe);
            x.S("TIPO_DOC_TOMADOR", "55");
        } else if (!sub.tomaICMS.refCte.empty()) {
            x.S("CHAVE_DOC_TOMADOR", sub.tomaICMS.refCte);
            x.S("TIPO_DOC_TOMADOR", "57");
        } else if (!sub.tomaICMS.refNF.mod.empty()) {
            const cte::TRefNF& r = sub.tomaICMS.refNF;
            x.S("CPFCNPJ_DOC_TOMADOR", r.CNPJCPF);
            x.S("TIPO_DOC_TOMADOR", r.mod);
            // A series or subseries of 0 is left unwritten instead of being stored as "0".
            if (r.serie > 0) x.S("SERIE_DOC_TOMADOR", std::to_string(r.serie));
            if (r.subserie > 0) x.S("SUBSERIE_DOC_TOMADOR", std::to_string(r.subserie));
            x.I("NUMERO_DOC_TOMADOR", r.nro);
            t.FieldByName("VALOR_DOC_TOMADOR")->SetAsCurrency(r.valor);
            x.D("EMISSAO_DOC_TOMADOR", r.dEmi);
        } else {
            // None of the three documents was given, so the type is the mark "XX" and the key is
            // that of the annulment CT-e. Its place depends on the layout: directly in the
            // substitution group from version 3 on, in tomaNaoICMS before that.
            x.S("TIPO_DOC_TOMADOR", "XX");
            x.S("CHAVE_DOC_TOMADOR", c.infCte.versao >= 3 ? sub.refCteAnu : sub.tomaNaoICMS.refCteAnu);
        }
        x.S("ALTERACAO_TOMADOR", sub.indAlteraToma == isnSim ? "1" : "0");
    }
}

// Cargo, road and waterway.
void TDMConhecimento::importarCTeModal(TImportacaoCTe& x) {
    // Writes the cargo totals, the road data with its drivers and vehicles, and the waterway data.
    // The road columns are written without testing the modal, while the waterway ones depend on
    // the ship's name.
    TDataSet& t = x.t;
    const cte::TInfCTeNorm& n = x.c.infCTeNorm;
    x.M("CARGA_VALOR", n.infCarga.vCarga);
    x.S("CARGA_PROD_PREDOM", n.infCarga.proPred);
    x.S("CARGA_OUTRAS_CARAC", n.infCarga.xOutCat);
    x.S("RNTRC", n.rodo.RNTRC);
    x.D("PREV_ENTREGA", n.rodo.dPrev);
    // The value 0 stands for ltSim and 1 for anything else, the reverse of the other flags written
    // by this import.
    x.I("IND_LOTACAO", n.rodo.lota == cte::ltSim ? 0 : 1);
    // The detail is opened before rows are appended to it, and this happens even when the document
    // lists no drivers. The vehicles and the barges follow the same order.
    AbrirMotoristas();
    for (int i = 0; i < n.rodo.moto.Count(); ++i) {
        const auto& m = n.rodo.moto[i];
        linha(dstMotoristas, [&](db::TDataSet& d) {
            // The driver rows are given the ID of the main row explicitly; the vehicle rows below
            // set none here.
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
            // The presence of the owner's CPF/CNPJ is what tells a third party's vehicle. Without
            // it PROP_EMITENTE is 1 and the owner's columns are not written, even if other data of
            // an owner came in the document.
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
    // The ship's name decides whether there is a waterway part at all; without it the barges are
    // not read either.
    if (!aq.xNavio.empty()) {
        // There is one waterway row for each CT-e, so it is made ready here instead of being
        // appended through linha, and only posted after its fields are set.
        PrepararAquaviario();
        db::TDataSet& a = dstAquaviario;
        a.FieldByName("ID")->SetAsInteger(t.FieldByName("ID")->AsInteger());
        dm(a, "BASECALC_AFRMM", aq.vPrest);
        dm(a, "VALOR_AFRMM", aq.vAFRMM);
        ds(a, "IDENTIFICACAO_NAVIO", aq.xNavio);
        ds(a, "NUMERO_VIAGEM", numeroInteiro(aq.nViag));
        ds(a, "DIRECAO", cte::DirecaoToStr(aq.direc));
        ds(a, "IRIN", aq.irin);
        a.Post();
        // The barges come after the waterway row has been posted, since appending them is a
        // separate edit on a detail of its own.
        AbrirBalsas();
        for (int i = 0; i < aq.balsa.Count(); ++i) {
            const auto& b = aq.balsa[i];
            linha(dstBalsa, [&](db::TDataSet& d) { ds(d, "DESCRICAO", b.xBalsa); });
        }
    }
}

}  // namespace quarv
