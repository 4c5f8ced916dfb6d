/*
 * Writes CNAB 400 remittances and reads CNAB 400 returns for Banco Sofisa, whose titles carry
 * Santander's number 033 in the bar code and use Santander's free field and nosso número digit. A
 * remittance is a header, then for each title a detail with an optional message record, then a
 * trailer; each number after the header's comes from the size of the shared list, so the calls
 * must follow file order. A return is checked against bank and beneficiary first, then replaces
 * the title list, translating codes through the tables below. CNAB 240 is refused with an
 * exception.
 */
#include "payments/boleto/banks/REZoBancoSofisaSantander.h"

#include "payments/boleto/BoletoComum.h"
#include "payments/boleto/REZoBoletoConversao.h"
#include "payments/boleto/banks/REZoBancoComum.h"
#include "payments/boleto/banks/REZoBancoSantander.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Strings.h"
#include "payments/boleto/RelogioBoleto.h"

namespace quarv::boleto {

namespace {

// Return codes: code, kind, text.
const TOcorrenciaBanco kOcorrenciasSofisa[] = {
    {2, 322, "Entrada Confirmada"},
    {3, 249, "Entrada Rejeitada - ver motivo"},
    {6, 205, "Liquidação Normal"},
    {8, 207, "Liquidação em Cartório"},
    {9, 113, "Baixa Automática"},
    {10, 205, "Baixa por ter sido liquidado"},
    {12, 92, "Confirma Abatimento"},
    {13, 91, "Abatimento Cancelado"},
    {14, 295, "Vencimento Alterado"},
    {15, 126, "Baixa Rejeitada - ver motivo"},
    {16, 202, "Instrução Rejeitada - ver motivo"},
    {19, 331, "Confirma Recebimento de Ordem de Protesto"},
    {20, 332, "Confirma Recebimento de Ordem de Sustação"},
    {22, 108, "Seu número alterado"},
    {23, 186, "Título enviado para cartório"},
    {24, 240, "Confirma recebimento de ordem de não protestar"},
    {28, 173, "Débito de Tarifas/Custas – Correspondentes"},
    {40, 173, "Tarifa de Entrada (debitada na Liquidação)"},
    {43, 124, "Baixado por ter sido protestado"},
};
// Kind to code (205 is "06" and 173 "28").
const TTipoCodigo kCodigosSofisa[] = {{91, "13"},  {92, "12"},  {108, "22"}, {113, "09"}, {124, "43"}, {126, "15"},
                                      {173, "28"}, {186, "23"}, {202, "16"}, {205, "06"}, {207, "08"}, {240, "24"},
                                      {249, "03"}, {295, "14"}, {322, "02"}, {331, "19"}, {332, "20"}};
// Remittance instruction code to kind, for example 18 to 12. A code not listed is read as a
// registration by CodOcorrenciaRemessaToTipo. The writing direction is a separate switch in
// OcorrenciaRemessaSofisa, so a change here does not reach it.
const TCodigoTipo kTiposRemessaSofisa[] = {{2, 1},  {4, 3}, {5, 4},   {6, 7},  {7, 17},
                                           {8, 15}, {9, 9}, {18, 12}, {98, 26}};

// Each text must begin with its two-character code, because MotivoSofisa searches by that prefix.
// The tables are kept apart by kind since codes repeat: "05" is a title already written off here
// and an invalid due date in the next table.
const char* const kMotivosBaixaSofisa[] = {
    "05 Solicitação de baixa para título já baixado ou liquidado",
    "06 Solicitação de baixa para título não registrado no sistema",
    "08 Solicitação de baixa para título em float",
};
// Some codes are letters, such as "AA" or "JK", so motives are handled as text and not converted
// to numbers.
const char* const kMotivosInstrucaoSofisa[] = {
    "04 Data de vencimento não numérica ou inválida",
    "05 Data de Vencimento inválida ou fora do prazo mínimo",
    "14 Registro em duplicidade",
    "19 Data de desconto inválida ou maior que a data de vencimento",
    "20 Campo livre não informado",
    "21 Título não registrado no sistema",
    "22 Título baixado ou liquidado",
    "26 Espécie de documento inválida",
    "27 Instrução não aceita, por não ter sido emitida ordem de protesto ao cartório",
    "28 Título tem instrução de cartório ativa",
    "29 Título não tem instrução de carteira ativa",
    "30 Existe instrução de não protestar, ativa para o título",
    "36 Valor de permanência (mora) não numérico",
    "37 Título Descontado – Instrução não permitida para a carteira",
    "38 Valor do abatimento não numérico ou maior que a soma do valor do título + permanência + multa",
    "39 Título em cartório",
    "40 Instrução recusada – Reprovado no Represamento para Análise",
    "44 Título zerado ou em branco; ou não numérico na remessa",
    "51 Tipo/Número de Inscrição Sacador/Avalista Inválido",
    "53 Prazo de vencimento do título excede ao da contratação",
    "57 Remessa contendo duas instruções incompatíveis – não protestar e dias de protesto ou prazo para protesto "
    "inválido.",
    "AA Serviço de cobrança inválido",
    "AE Título não possui abatimento",
    "AG Movimento não permitido – Título à vista ou contra apresentação",
    "AH Cancelamento de valores inválidos",
    "AI Nossa carteira inválida",
    "AK Título pertence a outro cliente",
    "AU Data da ocorrência inválida",
    "AY Título deve estar em aberto e vencido para acatar protesto",
    "CB Título possui protesto efetivado/a efetivar hoje",
    "CT Título já baixado",
    "CW Título já transferido",
    "DO Título em Prejuízo",
    "JK Produto não permite alteração de valor de título",
    "JQ Título em Correspondente – Não alterar Valor",
    "JS Título possui Descontos/Abto/Mora/Multa",
    "JT Título possui Agenda de Protesto/Devolução",
    "99 Ocorrência desconhecida na remessa",
};
const char* const kMotivosEntradaSofisa[] = {
    "03 CEP inválido – Não temos cobrador – Cobrador não Localizado",
    "14 Registro em duplicidade",
    "42 Título já existente em nossos registros. Nosso número não aceito",
    "CS Título rejeitado pela checagem de duplicatas",
};

// Compares the code with the start of each entry and returns the whole entry, code included. An
// empty code would match the first entry; LerRetorno400 stops before passing one.
template <size_t N>
const char* MotivoSofisa(const char* const (&tabela)[N], const std::string& codigo) {
    for (const char* e : tabela)
        if (std::string_view(e).substr(0, codigo.size()) == codigo)
            return e;
    return "?? Código de motivo não reconhecido!";
}

const char* const kSemCNAB240 = "Não permitido para o layout deste banco.";

// The match is exact, including case. Null means the bank has no code for the abbreviation, and
// the caller then writes the title's own text.
const char* EspecieSofisa(const std::string& e) {
    static const char* const k[][2] = {{"DM", "01"}, {"NP", "02"}, {"NS", "03"},  {"RC", "05"},
                                       {"DS", "06"}, {"LC", "07"}, {"BDP", "08"}, {"BCC", "19"}};
    for (const auto& p : k)
        if (e == p[0])
            return p[1];
    return nullptr;
}

// A kind without a case is sent as "01", the registration of a title.
const char* OcorrenciaRemessaSofisa(TREZoTipoOcorrencia tipo) {
    switch (tipo) {
        case 1: return "02";
        case 3: return "04";
        case 4: return "05";
        case 7: return "06";
        case 9: return "09";
        case 12: return "18";
        case 26: return "10";
        default: return "01";
    }
}

// The return numbers the document kinds differently from the remittance: DS is sent as "06" but
// comes back as 12, and LC is sent as "07" but comes back as 4. The two tables can't be merged.
// Null leaves the title's kind as it was.
const char* EspecieRetornoSofisa(int codigo) {
    switch (codigo) {
        case 1: return "DM";
        case 2: return "NP";
        case 3: return "CH";
        case 4: return "LC";
        case 5: return "RC";
        case 8: return "AS";
        case 12: return "DS";
        case 31: return "CC";
        case 99: return "OU";
        default: return nullptr;
    }
}

}  // namespace

// Number 33 identifies the bank in the title, while 637 is the correspondent's number.
// LerRetorno400 accepts either in a return header. The nosso número limit of 12 matches the width
// of its field in the detail.
TREZoBancoSofisaSantander::TREZoBancoSofisaSantander(TREZoBanco* banco) : TREZoBancoClass(banco) {
    Numero = 33;
    Digito = 7;
    Nome = "Banco Sofisa";
    TamanhoMaximoNossoNum = 12;
    TamanhoCarteira = 4;
    TamanhoConta = 10;
    NumeroCorrespondente = 637;
}

std::string TREZoBancoSofisaSantander::CalcularDigitoNossoNumero(TREZoTitulo& t) {
    return DigitoNossoNumeroSantander(t.GetNossoNumero());
}

// Turns the one-digit collection types 4, 5 and 6 into the carteiras 101, 102 and 201. Another
// value is returned as typed.
std::string TREZoBancoSofisaSantander::CarteiraEfetiva(TREZoTitulo& t) {
    switch (NumeroOu(t.GetCarteira(), 0)) {
        case 4: return "101";
        case 5: return "102";
        case 6: return "201";
        default: return t.GetCarteira();
    }
}

// Works on the effective carteira, so a title typed as "5" and one typed as "102" both give "5".
// Other one-digit values pass through unchanged, and something like 103 is refused.
std::string TREZoBancoSofisaSantander::CodigoTipoCobranca(TREZoTitulo& t) {
    const std::string c = CarteiraEfetiva(t);
    const int n = NumeroOu(c, 0);
    if (n == 102)
        return "5";
    if (n == 201)
        return "6";
    if (n == 101)
        return "4";
    // Position 108 holds one digit: a wider carteira would shift the record.
    if (n > 9)
        throw rtl::Exception("Carteira inválida para o " + Nome + ": " + t.GetCarteira());
    return std::to_string(n);
}

std::string TREZoBancoSofisaSantander::MontarCampoNossoNumero(TREZoTitulo& t) {
    return ZT(t.GetNossoNumero(), 12) + " " + CalcularDigitoNossoNumero(t);
}

// The agency appears only when it has a check digit; otherwise the beneficiary's code stands
// alone.
std::string TREZoBancoSofisaSantander::MontarCampoCodigoCedente(TREZoTitulo&) {
    const TREZoCedente& c = Cedente();
    if (c.AgenciaDigito.empty())
        return c.CodigoCedente;
    return c.GetAgencia() + "-" + c.AgenciaDigito + "/" + c.CodigoCedente;
}

std::string TREZoBancoSofisaSantander::MontarCodigoBarras(TREZoTitulo& t) {
    // The free field receives the nosso número with its check digit already attached.
    const std::string livre = CampoLivreSantander(t, t.GetNossoNumero() + CalcularDigitoNossoNumero(t));
    TRegistroCNAB r(44);
    // 4 digits of bank and currency, 4 of due date factor, 10 of value and 25 of free field make
    // 43. InserirDigitoCodigoBarras supplies the one still needed for 44.
    r.L("0339").L(CalcularFatorVencimento(t.GetVencimento())).Z(CentavosCodigoBarras(t.GetValorDocumento()), 10);
    r.L(livre);
    return InserirDigitoCodigoBarras(r.Texto());
}

// ---- Code tables ----------------------------------------------------------------------------

TREZoTipoOcorrencia TREZoBancoSofisaSantander::CodOcorrenciaToTipo(int codigo) {
    // The test is on the component's LayoutRemessa setting. LerRetorno400 calls this method for
    // its details, so it too needs a setting other than c240.
    if (Boleto().LayoutRemessa == c240)
        throw rtl::Exception("Código de ocorrência não implementado para c240!");
    // Several codes may share a kind: 6 and 10 both give 205, and 28 and 40 both give 173. The
    // original code can't be recovered from the kind afterwards.
    for (const auto& e : kOcorrenciasSofisa)
        if (e.codigo == codigo)
            return e.tipo;
    return oc::toRetornoOutrasOcorrencias;
}

std::string TREZoBancoSofisaSantander::TipoOcorrenciaToCod(TREZoTipoOcorrencia tipo) {
    if (Boleto().LayoutRemessa == c240)
        throw rtl::Exception("c240 não implementado!");
    // A kind the bank has no code for has an empty code (a return listing it must not stop).
    return CodigoDoTipo(kCodigosSofisa, tipo, "");
}

// Goes from kind to code and then to text, so kinds with several codes get the text of the one in
// kCodigosSofisa: a return code 10 becomes kind 205, then "06", and is described as "Liquidação
// Normal".
std::string TREZoBancoSofisaSantander::TipoOcorrenciaToDescricao(TREZoTipoOcorrencia tipo) {
    const std::string codigo = TipoOcorrenciaToCod(tipo);
    // Without a code StrToInt would have nothing to convert, so the general text of the kind is
    // used.
    if (codigo.empty())
        return TipoOcorrenciaTexto(tipo);
    const int n = rtl::StrToInt(codigo);
    for (const auto& e : kOcorrenciasSofisa)
        if (e.codigo == n)
            return e.texto;
    // Reached only if kCodigosSofisa names a code that kOcorrenciasSofisa lacks. At present all
    // its codes are there, and a new pair needs an entry in both.
    return {};
}

std::string TREZoBancoSofisaSantander::CodMotivoSofisaToDescricao(TREZoTipoOcorrencia tipo, const std::string& codigo) {
    if (Boleto().LayoutRemessa == c240)
        throw rtl::Exception("cnab 240 não implementado!");
    // 126, 202 and 249 are the kinds of the three rejection codes 15, 16 and 03. For other kinds
    // the text is empty, and LerRetorno400 still adds it, so motive codes and descriptions stay
    // paired by index.
    switch (tipo) {
        case 126: return MotivoSofisa(kMotivosBaixaSofisa, codigo);
        case 202: return MotivoSofisa(kMotivosInstrucaoSofisa, codigo);
        case 249: return MotivoSofisa(kMotivosEntradaSofisa, codigo);
        default: return {};
    }
}

TREZoTipoOcorrencia TREZoBancoSofisaSantander::CodOcorrenciaRemessaToTipo(int codigo) {
    return TipoDoCodigo(kTiposRemessaSofisa, codigo, oc::toRemessaRegistrar);
}

// ---- CNAB 400 -------------------------------------------------------------------------------

std::string TREZoBancoSofisaSantander::GerarRegistroHeader240(int) { throw rtl::Exception(kSemCNAB240); }

// The number "000001" is fixed, so this must be the first record in the list. The widths put the
// name at 47 to 76, the bank at 77 to 79 and the date at 95 to 100, the same columns LerRetorno400
// reads from a return header.
void TREZoBancoSofisaSantander::GerarRegistroHeader400(int, TListaRegistros& linhas) {
    const TREZoCedente& c = Cedente();
    TRegistroCNAB r(400);
    r.L("01REMESSA01").X("COBRANCA", 15).X(c.CodigoTransmissao, 20).X(c.Nome, 30).L("637").X("BANCO SOFISA SA", 15);
    r.Data(AgoraBoleto(), false).Brancos(294).L("000001");
    linhas.push_back(MaiusculasLatin1(std::move(r.Texto())));
}

void TREZoBancoSofisaSantander::GerarRegistroTransacao400(TREZoTitulo& t, TListaRegistros& linhas) {
    const TREZoCedente& c = Cedente();
    const TREZoSacado& s = t.Sacado();
    const rtl::TDateTime venc = t.GetVencimento(), prot = t.GetDataProtesto();
    // An unusable carteira throws here, before anything is added to `linhas`.
    const std::string tipoCobranca = CodigoTipoCobranca(t);
    const char* especieCodigo = EspecieSofisa(rtl::Trim(t.EspecieDoc));
    const std::string especie = especieCodigo ? especieCodigo : t.EspecieDoc;
    // The instructions the record carries; the title keeps its own.
    std::string i1 = rtl::Trim(t.Instrucao1);
    const std::string i2 = rtl::Trim(t.Instrucao2);
    std::string diasProtesto = "00";
    // A protest date on or before the due date counts as no protest and leaves "00". Otherwise the
    // days between the two must fit in two digits.
    if (prot > 0 && prot > venc) {
        diasProtesto =
            ContagemEm(rtl::DaysBetween(venc, prot), 2, MensagemDiasExcedidos(t.GetNossoNumero(), "protesto"));
        // Code 06 is filled in only where the first instruction is blank and the second is not
        // already 06, so an instruction typed by the user is kept.
        if (i1 != "06" && i2 != "06" && i1.empty())
            i1 = "06";
    }
    const std::string diasMulta =
        t.DataMulta > 0 && t.DataMulta > venc
            ? ContagemEm(rtl::DaysBetween(venc, t.DataMulta), 2, MensagemDiasExcedidos(t.GetNossoNumero(), "multa"))
            : "00";
    // The same 13 columns hold either an amount with two decimals or a percentage with four: a
    // fixed fine of 2,00 is 200, and 2 percent is 20000.
    const int64_t multa = EmCasas(t.PercentualMulta, t.MultaValorFixo ? 2 : 4);
    const int64_t valor = CentavosCodigoBarras(t.GetValorDocumento());

    // The fields up to the sequence number fill exactly 400 columns. The other 44 are room for an
    // NF-e access key, appended after them when the title has one.
    TRegistroCNAB r(444);
    r.L("1").L(c.GetTipoInscricao() == pJuridica ? "02" : "01").ZT(rtl::SomenteNumeros(c.GetCNPJCPF()), 14);
    r.X(rtl::Trim(c.CodigoTransmissao), 20).X(t.SeuNumero, 25).Zeros(11).ZT(rtl::RightStr(t.GetNossoNumero(), 12), 12);
    r.L(CalcularDigitoNossoNumero(t)).Brancos(3).L(t.PercentualMulta > 0 ? "2" : "0").Z(multa, 13).L(diasMulta);
    r.Brancos(2).L(tipoCobranca).L(OcorrenciaRemessaSofisa(t.OcorrenciaOriginal.Tipo)).X(t.NumeroDocumento, 10);
    r.Data(venc, false).Z(valor, 13).L("033");
    // Only collection type 5, that is carteira 5 or 102, names the agency at 143 to 147; the other
    // types send zeros there.
    if (tipoCobranca == "5")
        r.ZT(rtl::SomenteNumeros(c.GetAgencia()) + c.AgenciaDigito, 5);
    else
        r.Zeros(5);
    r.ZT(especie, 2, ' ').L("N").Data(t.DataDocumento, false).ZT(i1, 2).L("00").Valor(t.ValorMoraJuros, 13);
    // A discount date before 2000 is treated as not set and passed on as 0.
    r.Data(t.DataDesconto < rtl::EncodeDate(2000, 1, 1) ? 0 : t.DataDesconto, false).Valor(t.ValorDesconto, 13);
    r.Valor(t.ValorIOF, 13).Valor(t.ValorAbatimento, 13);
    r.L(s.Pessoa == pFisica ? "01" : s.Pessoa == pJuridica ? "02" : "99").ZT(rtl::SomenteNumeros(s.CNPJCPF), 14);
    r.X(s.NomeSacado, 40).X(EnderecoNoCampo(s.Logradouro, " " + s.Numero, 40), 40).X(s.Bairro, 12);
    r.X(rtl::SomenteNumeros(s.CEP), 8);
    r.X(s.Cidade, 15).X(s.UF, 2).X(s.NomeSacado, 30).Brancos(10).L(diasProtesto).L("0");
    r.Z(static_cast<int64_t>(linhas.size()) + 1, 6);
    // The key of the first invoice is the only one sent, and it lands at 401 to 444. Without an
    // invoice the record ends at 400.
    if (!t.ListaDadosNFe.empty())
        r.L(ParaLatin1(t.ListaDadosNFe[0].ChaveNFe));
    std::string mensagens;
    if (t.Mensagem().Count() > 0) {
        TRegistroCNAB m(400);
        m.L("2").L("0");
        std::string texto;
        // Five slots of 69 columns, blank where there is no message, make 345. With the two
        // leading characters, 47 blanks and the sequence the record is 400 wide. Messages after
        // the fifth are not written.
        for (int i = 0; i < 5; ++i) texto += XT(i < t.Mensagem().Count() ? t.Mensagem()[i] : std::string(), 69);
        // The detail has not been added yet, so it will take size + 1 and this record size + 2.
        // Moving the push_back above this block would make the number one too high.
        m.L(texto).Brancos(47).Z(static_cast<int64_t>(linhas.size()) + 2, 6);
        mensagens = MaiusculasLatin1(std::move(m.Texto()));
    }
    linhas.push_back(MaiusculasLatin1(std::move(r.Texto())));
    if (!mensagens.empty())
        linhas.push_back(std::move(mensagens));
}

// Must come last: its number is one more than the records already in the list, message records
// included.
void TREZoBancoSofisaSantander::GerarRegistroTrailler400(TListaRegistros& linhas) {
    TRegistroCNAB r(400);
    r.L("9").Brancos(393).Z(static_cast<int64_t>(linhas.size()) + 1, 6);
    linhas.push_back(std::move(r.Texto()));
}

// ---- Returns --------------------------------------------------------------------------------

void TREZoBancoSofisaSantander::LerRetorno240(const TLinhasRetorno&) {
    // Nothing of the component changes: the bank has no CNAB 240 return.
    throw rtl::Exception("Leitura de retorno padrão CNAB 240 não implementada para Sofisa AutBank!");
}

void TREZoBancoSofisaSantander::LerRetorno400(const TLinhasRetorno& linhas) {
    TREZoBoleto& b = Boleto();
    TREZoCedente& c = Cedente();
    const std::string_view h = linhas.empty() ? std::string_view() : linhas[0];
    // An empty file or an unreadable field gives -1, which matches neither bank number and is
    // refused just below.
    const int banco = NumeroOu(Sub(h, 77, 79), -1);
    if (banco != 33 && banco != 637)
        throw rtl::Exception(b.NomeArqRetorno + "não é um arquivo de retorno do " + Nome);
    // The beneficiary's document and agency are taken from the first record after the header. With
    // only one line the view is empty, and so are the fields cut from it.
    const std::string_view d = linhas.size() > 1 ? linhas[1] : std::string_view();
    const bool cpf = NumeroOu(Sub(d, 2, 3), 0) == 1;
    // The document field is 14 wide, at 4 to 17. A CPF has 11 digits and sits at its right end, so
    // it is read from 7.
    const std::string cnpj = cpf ? Sub(d, 7, 17) : Sub(d, 4, 17);
    const std::string agencia = rtl::Trim(Sub(d, 169, 172));
    // Validation runs before the first assignment, so a return that it refuses leaves the
    // beneficiary and the title list untouched.
    ValidarDadosRetorno(agencia, {}, cnpj, false);
    b.DataCreditoLanc = LerDataCNAB(Sub(h, 95, 100));
    c.Nome = rtl::Trim(DeLatin1(Sub(h, 47, 76)));
    c.SetCNPJCPF(cnpj);
    c.SetAgencia(agencia);
    c.AgenciaDigito = Sub(d, 173, 173);
    // The account is cleared, not kept, because this method reads no account from the file.
    c.SetConta("");
    c.ContaDigito.clear();
    c.SetTipoInscricao(cpf ? pFisica : pJuridica);
    b.DataArquivo = LerDataCNAB(Sub(h, 95, 100));
    b.ListadeBoletos.clear();
    if (linhas.size() < 3)
        return;
    // The first line is the header and the last is taken as the trailer, so neither becomes a
    // title. Lines between them that don't begin with "1" are skipped.
    for (size_t i = 1; i + 1 < linhas.size(); ++i) {
        const std::string_view l = linhas[i];
        if (Campo(l, 1, 1) != "1")
            continue;
        TREZoTitulo& t = b.AdicionarTitulo();
        DeLatin1(Campo(l, 38, 62), t.SeuNumero);
        t.SetNossoNumero(Campo(l, 63, 73));
        t.SetCarteira(Campo(l, 108, 108));
        const int codigo = NumeroOu(Campo(l, 109, 110), 0);
        // The kind has to be set before the motives below are read, since it selects the table
        // their texts come from.
        t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(codigo);
        t.DataOcorrencia = LerDataCNAB(Campo(l, 111, 116));
        DeLatin1(Campo(l, 117, 126), t.NumeroDocumento);
        if (codigo > 0) {
            // Up to four motives of two characters stand at 378 to 385, and "00" ends the list:
            // "05140000" gives 05 and 14.
            for (int p = 378; p <= 384; p += 2) {
                const std::string m = Sub(l, p, p + 1);
                if (m == "00" || m.empty())
                    break;
                t.MotivoRejeicaoComando().Add(m);
                t.DescricaoMotivoRejeicaoComando().Add(CodMotivoSofisaToDescricao(t.OcorrenciaOriginal.Tipo, m));
            }
        }
        t.SetVencimento(LerDataCNAB(Campo(l, 147, 152)));
        t.SetValorDocumento(LerValorLiquidacao(t, Campo(l, 153, 165)));
        // An unknown kind of document leaves EspecieDoc as it is.
        if (const char* e = EspecieRetornoSofisa(NumeroOu(Campo(l, 174, 175), 0)))
            t.EspecieDoc = e;
        t.ValorDespesaCobranca = LerValorCNAB(Campo(l, 176, 188));
        t.ValorMoraJuros = LerValorCNAB(Campo(l, 267, 279));
        t.ValorIOF = LerValorCNAB(Campo(l, 215, 227));
        t.ValorAbatimento = LerValorCNAB(Campo(l, 228, 240));
        t.ValorDesconto = LerValorCNAB(Campo(l, 241, 253));
        t.ValorRecebido = LerValorLiquidacao(t, Campo(l, 254, 266));
        // A credit date of zeros or blanks means nothing was credited yet, so DataCredito is left
        // alone instead of being parsed.
        if (NumeroOu(Campo(l, 386, 391), 0) != 0)
            t.DataCredito = LerDataCNAB(Campo(l, 386, 391));
    }
}

}  // namespace quarv::boleto
