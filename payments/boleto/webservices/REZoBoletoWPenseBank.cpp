/*
 * Translates titles into the JSON requests of the bank's REST API and its answers back into title
 * records. GerarDados chooses method and body by operation, with registro, alteracao and consulta
 * building the larger ones, while DefinirURL picks the matching path; both switch on the same
 * Operacao and occurrence type and must be kept in step. On the way back RetornoEnvio sends an
 * answer to LerRetorno when there are titles, or to LerListaRetorno when there are none. Both
 * readers strip an error prefix, collect rejections through rejeicoesPense and read title data
 * only if there were none.
 */
#include "payments/boleto/webservices/REZoBoletoWPenseBank.h"

#include <cmath>

#include "payments/boleto/webservices/LeituraJSON.h"
#include "platform/rtl/DocumentosBR.h"
#include "platform/json/Json.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/Utf8.h"

namespace quarv::boleto {

using json::TJSONArray;
using json::TJSONObject;
using json::TJSONValue;

namespace {

// The separator is quoted in the mask so that it is copied literally: 5 March 2024 gives
// 05/03/2024, or 05.03.2024 with a dot. An unset date is formatted as day zero and not left empty.
std::string dataPense(rtl::TDateTime d, char sep = '/') {
    const std::string s(1, sep);
    return rtl::FormatDateTime("dd\"" + s + "\"mm\"" + s + "\"yyyy", d > 0 ? d : 0);
}

// Whole days from the due date to d, with the fraction cut toward zero: 5.75 days after gives 5. A
// date before the due date gives a negative count.
int diasPense(rtl::TDateTime d, rtl::TDateTime venc) { return static_cast<int>(std::trunc(d - venc)); }

// Counts characters, not bytes, so a cut does not split an accented letter: the first 2 characters
// of ÇÃO are 4 bytes in UTF-8. A shorter text comes back whole.
std::string primeirosPense(const std::string& s, size_t n) {
    size_t i = 0, c = 0;
    while (i < s.size() && c < n) {
        i += rtl::utf8::CharLen(s, i);
        ++c;
    }
    return s.substr(0, i);
}

// Upper case of the letters a to z only.
std::string maiusculasAZ(std::string s) {
    // The bytes of accented UTF-8 letters lie outside a to z and pass unchanged, so ação becomes
    // AçãO and the length stays the same.
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// Upper-cased and reduced to blank, "-", ".", digits, A-Z and the accented capitals the bank takes.
std::string campoUtilizacao(const std::string& s) {
    static const std::string acentos = "ÀÁÂÃÄÅÈÉÊËÌÍÎÏÒÓÔÕÖÙÚÛÜ";
    const std::string u = rtl::AnsiUpperCase(s);
    std::string r;
    for (size_t i = 0; i < u.size();) {
        const size_t n = rtl::utf8::CharLen(u, i);
        const std::string c = u.substr(i, n);
        // Works on whole characters, as a multi-byte letter has to be looked up with its bytes
        // together. What is not in the set is dropped and not replaced: Serviço nº 12/A becomes
        // SERVIO N 12A.
        if ((n == 1 && (c == " " || c == "-" || c == "." || (c[0] >= '0' && c[0] <= '9') || (c[0] >= 'A' && c[0] <= 'Z'))) ||
            (n > 1 && acentos.find(c) != std::string::npos))
            r += c;
        i += n;
    }
    // The cut comes after the filter, so dropped characters do not use up the 30 places, and the
    // trim comes last to remove a blank left at the cut.
    return rtl::Trim(primeirosPense(r, 30));
}

// The code is the position in the table plus one, so the order must stay: DM gives 2, FAT at index
// 17 gives 18. The match is exact. A text outside the table is read as a number, so 4 stays 4, and
// anything else gives 0.
int especiePense(const std::string& e) {
    static const char* t[] = {"CH", "DM", "DMI", "DS", "DSI", "DR", "LC", "NCC", "NCE", "NCI", "NCR",
                              "NP", "NPR", "TM", "TS", "NS", "RC", "FAT", "ND", "AP", "ME", "PC"};
    for (size_t i = 0; i < std::size(t); ++i)
        if (e == t[i]) return static_cast<int>(i + 1);
    return rtl::StrToIntDef(e, 0);
}

// The body may carry ERRO: in front of the JSON, which would make the parse fail; the 5 is the
// length of that prefix. A text without it is only trimmed.
std::string semPrefixoErro(const std::string& texto) {
    const std::string t = rtl::Trim(texto);
    return rtl::StartsStr("ERRO:", t) ? rtl::Trim(t.substr(5)) : t;
}

// Tries the error shapes in turn: a message text, then erros, then errors, and last, only with
// reserva, the pair statusCode and error. The first two end the search when they hold something.
// The callers read a non-empty ListaRejeicao as a refusal, so what is added here decides whether
// title data is read.
void rejeicoesPense(const TJSONObject& o, TREZoBoletoRetornoWS& r, int status, bool reserva) {
    {
        TREZoBoletoRejeicao& j = r.CriarRejeicaoLista();
        j.Codigo = std::to_string(status);
        j.Mensagem = ws::Texto(o, "message");
        if (!j.Mensagem.empty()) return;
    }
    // Removes the entry made on trial for message. The inner block has ended by now, so the
    // reference j to that entry cannot be used after it is gone.
    r.ListaRejeicao.clear();
    if (const TJSONArray* e = ws::Lista(o, "erros"); e && e->Count() > 0) {
        for (const TJSONValue& v : *e) {
            if (!v.IsObject()) continue;
            TREZoBoletoRejeicao& j = r.CriarRejeicaoLista();
            j.Codigo = ws::Texto(v.AsObject(), "codigo");
            j.Mensagem = ws::Texto(v.AsObject(), "mensagem");
        }
        return;
    }
    if (const TJSONArray* e = ws::Lista(o, "errors"))
        for (const TJSONValue& v : *e) {
            if (!v.IsObject()) continue;
            TREZoBoletoRejeicao& j = r.CriarRejeicaoLista();
            j.Codigo = ws::Texto(v.AsObject(), "code");
            j.Mensagem = ws::Texto(v.AsObject(), "message");
        }
    if (reserva && (r.ListaRejeicao.empty() || (r.ListaRejeicao.back().Codigo.empty() && r.ListaRejeicao.back().Mensagem.empty()))) {
        TREZoBoletoRejeicao& j = r.CriarRejeicaoLista();
        j.Codigo = ws::Texto(o, "statusCode");
        j.Mensagem = ws::Texto(o, "error");
    }
}

// "dd/mm/yyyy" (the bank's short dates) or "yyyy-mm-dd"; empty is none, any
// other text is refused naming its key.
rtl::TDateTime dataRetornoPense(const TJSONObject& o, const char* chave) {
    const std::string d = rtl::Trim(ws::Texto(o, chave));
    // The third character tells the forms apart: it is a slash in 05/03/2024 and a digit in
    // 2024-03-05. The size test keeps d[2] within a short or empty text.
    return ws::Data(o, chave, d.size() > 2 && d[2] == '/' ? ws::TFormaDataWS::BR : ws::TFormaDataWS::ISO);
}

// The bank's long title number is reduced to its last ten digits: 00012345670000000123 gives
// 0000000123. A text of ten characters or fewer is kept.
std::string ultimos10(const std::string& s) { return s.size() > 10 ? s.substr(s.size() - 10) : s; }

}  // namespace

TBoletoW_PenseBank_API::TBoletoW_PenseBank_API(TBoletoWS* front) : TBoletoWSREST(front) { Accept = "application/json"; }

// The configured client ID is itself the bearer token, so no token request is made here.
std::string TBoletoW_PenseBank_API::GerarTokenAutenticacao() { return OAuth->GetClientID(); }

void TBoletoW_PenseBank_API::DefinirAuthorization() { Authorization = "Authorization: Bearer " + GerarTokenAutenticacao(); }

void TBoletoW_PenseBank_API::GerarHeader() {
    DefinirContentType();
    if (!Titulo) return;
    const std::string& linha = REZoBoleto->Cedente.CedenteWS.KeyUser;
    // The configured text is a whole header line: it must be "Name: value", on one line.
    if (linha.find_first_of("\r\n") != std::string::npos || linha.find(':') == std::string::npos ||
        rtl::Trim(linha.substr(0, linha.find(':'))).empty())
        throw EREZoBoletoWSException(NomeClasse() + " KeyUser deve ser uma linha de cabeçalho \"Nome: valor\".");
    // Reached only with a single line that has a name before the colon. An empty value is
    // accepted, while a line break, a missing colon or a blank name has already thrown.
    KeyUser = linha;
}

void TBoletoW_PenseBank_API::DefinirURL() {
    const TREZoWebService& w = REZoBoleto->Configuracoes.WebService;
    URL = w.Ambiente == tawsProducao ? EnderecoWS(*REZoBoleto, kPenseBankProducao, "https://pensebank.com.br/api")
                                     : EnderecoWS(*REZoBoleto, kPenseBankSandbox, "https://sandbox.pensebank.com.br/api");
    switch (w.Operacao) {
    case tpInclui: URL += "/Boleto"; break;
    case tpAltera:
        if (Titulo) {
            // The occurrence type picks the path, e.g. 7 goes to /BoletoProrrogacao. The groups
            // must match those in alteracao, which builds the body; another type adds nothing to
            // the base address.
            const int k = Titulo->OcorrenciaOriginal.Tipo;
            URL += k == 7 ? "/BoletoProrrogacao" : k == 9 ? "/BoletoProtesto"
                   : (k == 47 || k == 70 || k == 71 || k == 72) ? "/BoletoNegativacao" : "";
        }
        break;
    case tpBaixa: URL += "/BoletoBaixa"; break;
    case tpCancelar: URL += "/BoletoCancelamento"; break;
    case tpConsulta: URL += "/BoletoConsulta"; break;
    case tpConsultaDetalhe: URL += "/BoletoConsultaLista"; break;
    default: break;
    }
}

void TBoletoW_PenseBank_API::GerarDados() {
    const TOperacao op = REZoBoleto->Configuracoes.WebService.Operacao;
    DadosEnvio.clear();
    // Shared by write-off and cancellation, which differ only in their path. It dereferences
    // Titulo, so it may be called only after the test for a title.
    auto identificacao = [&] {
        TJSONObject o;
        o.AddPair("idboleto", Titulo->NumeroDocumento);
        o.AddPair("numeroTituloCliente", REZoBoleto->Banco.MontarCampoNossoNumero(*Titulo));
        return o.ToJSON();
    };
    switch (op) {
    case tpInclui:
        MetodoHTTP = htPOST;
        if (Titulo) DadosEnvio = registro();
        break;
    case tpAltera:
        MetodoHTTP = htPOST;
        if (Titulo) DadosEnvio = alteracao();
        break;
    case tpBaixa:
    case tpCancelar:
        MetodoHTTP = htPOST;
        if (Titulo) DadosEnvio = identificacao();
        break;
    case tpConsulta:
        MetodoHTTP = htGET;
        if (Titulo) DadosEnvio = consulta();
        break;
    case tpConsultaDetalhe: MetodoHTTP = htGET; break;
    default: operacaoNaoImplementada(op);
    }
}

std::string TBoletoW_PenseBank_API::registro() {
    TREZoTitulo& t = *Titulo;
    const TREZoCedenteWS& c = REZoBoleto->Cedente.CedenteWS;
    const rtl::TDateTime venc = t.GetVencimento();
    TJSONObject o;
    o.AddPair("idexterno", t.SeuNumero);
    o.AddPair("dataEmissao", dataPense(t.DataDocumento));
    o.AddPair("dataVencimento", dataPense(venc));
    o.AddPair("valorOriginal", ws::Quantia(t.GetValorDocumento()));
    o.AddPair("valorAbatimento", ws::Quantia(t.ValorAbatimento));
    // The bank takes a count of days after the due date, not a date: due on the 10th with protest
    // on the 15th sends 5.
    if (t.GetDataProtesto() > 0) o.AddPair("quantidadeDiasProtesto", diasPense(t.GetDataProtesto(), venc));
    if (t.GetDiasDeNegativacao() > 0) {
        o.AddPair("quantidadeDiasNegativacao", t.GetDiasDeNegativacao());
        int64_t orgao = 0;
        if (!rtl::TryStrToInt64(t.OrgaoNegativador(), orgao)) orgao = 0;
        o.AddPair("orgaoNegativador", static_cast<long long>(orgao));
    }
    // A payment limit after the due date is what lets an overdue title be paid: a limit 30 days
    // later sends S and 30. Without a limit both keys still go out, as N and 0.
    if (t.DataLimitePagamento > 0) {
        o.AddPair("indicadorAceiteTituloVencido", "S");
        o.AddPair("numeroDiasLimiteRecebimento", diasPense(t.DataLimitePagamento, venc));
    } else {
        o.AddPair("indicadorAceiteTituloVencido", "N");
        o.AddPair("numeroDiasLimiteRecebimento", 0);
    }
    o.AddPair("codigoAceite", t.Aceite == 0 ? "A" : "N");
    o.AddPair("codigoTipoTitulo", especiePense(t.EspecieDoc));
    o.AddPair("descricaoTipoTitulo", t.EspecieDoc);
    if (t.TipoPagamento == 0) o.AddPair("indicadorPermissaoRecebimentoParcial", "S");
    o.AddPair("campoUtilizacaoBeneficiario", campoUtilizacao(t.NumeroDocumento));
    // NumeroDocumento stands in when SeuNumero is empty. Only a to z are raised, and at most 15
    // characters are sent.
    o.AddPair("numeroTituloBeneficiario",
              primeirosPense(rtl::Trim(maiusculasAZ(t.SeuNumero.empty() ? t.NumeroDocumento : t.SeuNumero)), 15));
    std::string mensagem;
    for (int i = 0; i < t.Mensagem().Count(); ++i) mensagem += (i ? "\n" : "") + t.Mensagem()[i];
    o.AddPair("mensagemBloquetoOcorrencia", maiusculasAZ(primeirosPense(rtl::Trim(mensagem), 105)));
    // The date decides whether there is a discount group at all. ValorDesconto holds an amount for
    // type 1 and a percentage for type 2; another type sends only the type and date.
    if (t.DataDesconto > 0) {
        TJSONObject& d = o.AddObject("desconto");
        d.AddPair("tipo", static_cast<int>(t.TipoDesconto));
        d.AddPair("dataExpiracao", dataPense(t.DataDesconto, '.'));
        if (t.TipoDesconto == 1) d.AddPair("valor", ws::Quantia(t.ValorDesconto));
        else if (t.TipoDesconto == 2) d.AddPair("porcentagem", ws::Quantia(t.ValorDesconto));
    }
    if (t.ValorMoraJuros > 0) {
        TJSONObject& j = o.AddObject("jurosMora");
        // A mora code that is not a number counts as 3, and then the group carries the type alone,
        // with neither amount nor percentage.
        const int tipo = rtl::StrToIntDef(t.GetCodigoMora(), 3);
        j.AddPair("tipo", tipo);
        if (tipo == 1) j.AddPair("valor", ws::Quantia(t.ValorMoraJuros));
        else if (tipo == 2) j.AddPair("porcentagem", ws::Quantia(t.ValorMoraJuros));
    }
    if (t.DataMulta > 0) {
        TJSONObject& m = o.AddObject("multa");
        // PercentualMulta also holds the amount when MultaValorFixo is set. A value of 2 gives
        // type 1 with valor 2 if the flag is set and type 2 with porcentagem 2 if not; zero gives
        // type 3, without date or value.
        const int tipo = t.PercentualMulta > 0 ? (t.MultaValorFixo ? 1 : 2) : 3;
        m.AddPair("tipo", tipo);
        if (tipo != 3) {
            m.AddPair("data", dataPense(t.DataMulta, '.'));
            m.AddPair(tipo == 1 ? "valor" : "porcentagem", ws::Quantia(t.PercentualMulta));
        }
    }
    const TREZoSacado& s = t.Sacado();
    TJSONObject& p = o.AddObject("pagador");
    const std::string doc = rtl::DigitosCPFCNPJ(s.CNPJCPF, "pagador", "numeroInscricao");
    // Eleven digits make a CPF, type 1; any other length is sent as type 2. The payer's number
    // goes as text and so keeps its leading zeros.
    p.AddPair("tipoInscricao", doc.size() == 11 ? 1 : 2);
    p.AddPair("numeroInscricao", doc);
    p.AddPair("nome", s.NomeSacado);
    p.AddPair("endereco", s.Logradouro + " " + s.Numero);
    // The postal code is sent as a number: 01310-100 becomes 1310100. An empty one, or one without
    // digits, cannot be converted and stops the registration here.
    int64_t cep = 0;
    if (!rtl::TryStrToInt64(rtl::SomenteNumeros(s.CEP), cep))
        throw EREZoBoletoWSException(NomeClasse() + " CEP do pagador \"" + s.CEP + "\" inválido.");
    p.AddPair("cep", static_cast<long long>(cep));
    p.AddPair("cidade", s.Cidade);
    p.AddPair("bairro", s.Bairro);
    p.AddPair("uf", s.UF);
    p.AddPair("telefone", s.Fone);
    p.AddPair("email", s.Email);
    const TREZoSacadoAvalista& a = s.SacadoAvalista();
    if (!a.CNPJCPF.empty()) {
        TJSONObject& bf = o.AddObject("beneficiarioFinal");
        const std::string d = rtl::DigitosCPFCNPJ(a.CNPJCPF, "beneficiário final", "numeroInscricao");
        int64_t n = 0;
        if (!rtl::TryStrToInt64(d, n)) n = 0;
        // The type comes from the digit text and not from n, because the conversion drops leading
        // zeros: 01234567890 has 11 digits and is type 1, though n is 1234567890.
        bf.AddPair("tipoInscricao", d.size() == 11 ? 1 : 2);
        bf.AddPair("numeroInscricao", static_cast<long long>(n));
        bf.AddPair("nome", a.NomeAvalista);
    }
    o.AddPair("cnpjSh", c.KeyUser);
    o.AddPair("pix", TJSONValue(c.IndicadorPix));
    o.AddPair("emailGeracao", TJSONValue(c.IndicadorEmail));
    o.AddPair("sms", TJSONValue(c.IndicadorSMS));
    o.AddPair("fatura", TJSONValue(false));
    return o.ToJSON();
}

// Each accepted type writes its own set of keys. A new due date needs GetVencimento and a protest
// needs a positive number of days; when no branch applies, the result is an object without keys.
std::string TBoletoW_PenseBank_API::alteracao() const {
    const TREZoTitulo& t = *Titulo;
    const int k = t.OcorrenciaOriginal.Tipo;
    TJSONObject o;
    const std::string campo = REZoBoleto->Banco.MontarCampoNossoNumero(*Titulo);
    if (k == 7 && t.GetVencimento() > 0) {
        o.AddPair("idboleto", t.NumeroDocumento);
        o.AddPair("dataVencimento", dataPense(t.GetVencimento()));
        o.AddPair("numeroTituloCliente", campo);
    } else if (k == 9 && t.GetDiasDeProtesto() > 0) {
        o.AddPair("idboleto", t.NumeroDocumento);
        o.AddPair("numeroTituloCliente", campo);
        o.AddPair("quantidadeDiasProtesto", t.GetDiasDeProtesto());
    } else if (k == 47 || k == 70 || k == 71 || k == 72) {
        o.AddPair("idboleto", t.NumeroDocumento);
        o.AddPair("numeroTituloCliente", campo);
        if (k == 47 || k == 71) o.AddPair("quantidadeDiasNegativacao", t.GetDiasDeNegativacao());
        // The occurrence types map to the bank's numbers as 47 to 2, 70 to 4, 71 to 1 and 72 to 3.
        // Only 47 and 71 carry a number of days.
        o.AddPair("tipoNegativacao", k == 47 ? 2 : k == 70 ? 4 : k == 71 ? 1 : 3);
    }
    return o.ToJSON();
}

std::string TBoletoW_PenseBank_API::consulta() {
    TREZoTitulo& t = *Titulo;
    const std::string id = t.SeuNumero.empty() ? t.NumeroDocumento : t.SeuNumero;
    const std::string nn = t.GetNossoNumero();
    const int maximo = REZoBoleto->Banco.CalcularTamanhoMaximoNossoNumero(t.GetCarteira(), nn, REZoBoleto->Cedente.Convenio);
    // Decides which key identifies the title. With a maximum of 10, a number of 10 characters, an
    // empty one or a plain 0 leads to idexterno, provided id is not empty; a shorter one such as
    // 123 leads to idboleto with the formatted bank number.
    const bool completo = nn.empty() || nn == "0" || static_cast<int>(nn.size()) == maximo;
    TJSONObject o;
    if (!id.empty() && completo) {
        o.AddPair("idexterno", id);
    } else {
        o.AddPair("idboleto", id);
        o.AddPair("numeroTituloCliente", REZoBoleto->Banco.MontarCampoNossoNumero(t));
    }
    return o.ToJSON();
}

// ---- Answers ---------------------------------------------------------------------------------------------------

bool TRetornoEnvio_PenseBank_API::RetornoEnvio(int indice) {
    // Without titles the answer is read as a list and indice is ignored. Otherwise indice must be
    // a valid position, as at() throws outside the list.
    if (!REZoBoleto) return false;
    if (REZoBoleto->ListadeBoletos.empty()) return LerListaRetorno();
    Titulo = REZoBoleto->ListadeBoletos.at(static_cast<size_t>(indice)).get();
    const bool r = LerRetorno(Titulo->RetornoWeb());
    Titulo->GetQrCode();
    return r;
}

bool TRetornoEnvio_PenseBank_API::LerRetorno(TREZoBoletoRetornoWS& r) {
    IniciarRetorno(r);
    if (rtl::Trim(RetWS).empty()) return true;
    try {
        const std::string texto = semPrefixoErro(RetWS);
        // Stored before the parse, so the bank's text is still there for the user when it turns
        // out not to be JSON.
        r.MsgRetorno = texto;
        const TJSONObject o = TJSONObject::Parse(texto);
        r.JSON = o.ToJSON();
        if (HTTPResultCode >= 400) rejeicoesPense(o, r, HTTPResultCode, true);
        // A refusal still returns true, since the answer itself was read; the caller has to look
        // at ListaRejeicao to learn of it.
        if (!r.ListaRejeicao.empty()) return true;
        const TOperacao op = r.Header.Operacao;
        if (op != tpInclui && op != tpConsulta && op != tpConsultaDetalhe) return true;
        // A registration's and a query's answer are the title.
        const ws::TPresenca exigido = op == tpConsulta ? ws::Opcional : ws::Obrigatorio;
        // Stands in when an optional message group is missing, so the readings below find no keys
        // instead of following a null pointer. It must live as long as m, which may refer to it.
        const TJSONObject vazio;
        const TJSONObject* grupo = ws::Objeto(o, "message", exigido);
        const TJSONObject& m = grupo ? *grupo : vazio;
        TREZoBoletoIDBoleto& id = r.DadosRet.IDBoleto;
        TREZoBoletoTituloRet& t = r.DadosRet.TituloRet;
        id.CodBarras = ws::Texto(m, "codigoBarraNumerico");
        id.NossoNum = ultimos10(ws::Texto(m, "numeroTituloCliente"));
        id.Id = ws::Texto(m, "idboleto");
        id.URL = ws::Texto(m, "url_boleto");
        if (op == tpInclui) {
            id.LinhaDig = ws::Texto(m, "linhaDigitavel", ws::Obrigatorio);
            id.URLPDF = ws::Texto(m, "url_pdf");
            t.TxId = ws::Texto(m, "pixHash");
            t.EMV = ws::Texto(m, "pixQrCode");
            t.SeuNumero = ws::Texto(m, "idexterno");
        } else {
            // The query spells several keys differently from the registration, such as pix_hash
            // for pixHash and idExterno for idexterno, so the two branches cannot share these
            // lines.
            id.LinhaDig = ws::Texto(m, "codigoLinhaDigitavel", exigido);
            t.TxId = ws::Texto(m, "pix_hash");
            t.SeuNumero = ws::Texto(m, "idExterno");
            t.NumeroDocumento = ws::Texto(m, "numeroTituloBeneficiario");
            t.ValorDocumento = ws::Valor(m, "valorOriginalTituloCobranca", exigido);
            t.ValorAtual = ws::Valor(m, "valorOriginalTituloCobranca");
            t.EstadoTituloCobranca = ws::Texto(m, "situacaoEstadoTituloCobranca");
            t.ValorPago = ws::Valor(m, "valorPagoSacado");
            t.ValorMoraJuros = ws::Valor(m, "valorJuroMoraRecebido");
            t.DataMulta = dataRetornoPense(m, "dataMultaTitulo");
            t.ValorMulta = ws::Valor(m, "valorMultaRecebido");
            t.PercentualMulta = ws::Valor(m, "percentualMultaTitulo");
            t.ValorDesconto = ws::Valor(m, "valorDescontoUtilizado");
            t.DataBaixa = dataRetornoPense(m, "dataRecebimentoTitulo");
            t.Vencimento = dataRetornoPense(m, "dataVencimentoTituloCobranca");
            t.CodigoMulta = 1;
            r.IndicadorContinuidade = false;
        }
        t.CodBarras = id.CodBarras;
        t.LinhaDig = id.LinhaDig;
        t.NossoNumero = id.NossoNum;
        return true;
    } catch (const std::exception& e) {
        return LeituraFalhou(e);
    }
}

bool TRetornoEnvio_PenseBank_API::LerListaRetorno() {
    // Created before anything is read, so that a rejection or the raw JSON has an entry to go
    // into. An answer without boletos therefore still leaves one entry.
    TREZoBoletoRetornoWS& primeiro = NovoRetornoLista();
    if (rtl::Trim(RetWS).empty()) {
        if (HTTPResultCode == 404) {
            TREZoBoletoRejeicao& j = primeiro.CriarRejeicaoLista();
            j.Codigo = "404";
            j.Mensagem = "NÃO ENCONTRADO. O servidor não conseguiu encontrar o recurso solicitado.";
        } else if (HTTPResultCode == 503) {
            TREZoBoletoRejeicao& j = primeiro.CriarRejeicaoLista();
            j.Codigo = "503";
            j.Parametro = "ERRO INTERNO BB";
            j.Mensagem = "SERVIÇO INDISPONÍVEL. O servidor está impossibilitado de lidar com a requisição no momento. "
                         "Tente mais tarde.";
            j.Ocorrencia = "ERRO INTERNO nos servidores do Banco.";
        }
        return true;
    }
    try {
        primeiro.JSON = RetWS;
        const TJSONObject o = TJSONObject::Parse(semPrefixoErro(RetWS));
        // A 404 with a body is not turned into rejections; the reading goes on and ends quietly if
        // there is no boletos list.
        if (HTTPResultCode >= 400 && HTTPResultCode != 404) rejeicoesPense(o, primeiro, HTTPResultCode, false);
        if (!primeiro.ListaRejeicao.empty()) return true;
        const TJSONArray* lista = ws::Lista(o, "boletos");
        if (!lista) return true;
        TREZoBoletoRetornoWS* r = &primeiro;
        bool inicio = true;
        for (const TJSONValue& v : *lista) {
            if (!v.IsObject()) continue;
            // The first object fills the entry made at the start and each further one gets its
            // own, so three boletos give three entries. Elements that are no objects are skipped
            // before this and do not use up the first.
            if (!inicio) r = &NovoRetornoLista();
            inicio = false;
            const TJSONObject& e = v.AsObject();
            TREZoBoletoIDBoleto& id = r->DadosRet.IDBoleto;
            TREZoBoletoTituloRet& t = r->DadosRet.TituloRet;
            id.Id = ws::Texto(e, "idboleto");
            id.CodBarras.clear();
            id.NossoNum.clear();
            id.LinhaDig = ws::Texto(e, "codigoLinhaDigitavel");
            r->IndicadorContinuidade = false;
            t.CodBarras = id.CodBarras;
            t.LinhaDig = id.LinhaDig;
            t.NossoNumero = id.NossoNum;
            t.Vencimento = dataRetornoPense(e, "dataVencimentoTituloCobranca");
            t.ValorDocumento = ws::Valor(e, "valorOriginalTituloCobranca");
            t.ValorAtual = ws::Valor(e, "valorOriginalTituloCobranca");
            const std::string s = ws::Texto(e, "situacaoEstadoTituloCobranca");
            // The paid amount is read only for these two states; in another state ValorPago is not
            // touched.
            if (s == "LIQUIDADO" || s == "BAIXADO POR SOLICITACAO") t.ValorPago = ws::Valor(e, "valor");
        }
        return true;
    } catch (const std::exception& e) {
        return LeituraFalhou(e);
    }
}

// Ties the sender and the reader to cobPenseBankAPI. The factory's second argument is not used, so
// the same pair is built whatever its value.
void RegistrarPenseBank() {
    RegistrarClientesWS(cobPenseBankAPI, [](TBoletoWS& front, int) {
        return CriarClientesWS<TBoletoW_PenseBank_API, TRetornoEnvio_PenseBank_API>(front);
    });
}

}  // namespace quarv::boleto
