/*
 * Writes and reads the collection files of bank 707 and builds its bar code and printed fields. A
 * remittance is built by appending records to one shared list: header, then for each title a
 * detail with its optional message and NF-e records, then the trailer. Record numbers come from
 * the length of that list, so the order of the calls decides them. Reading a return checks bank
 * and company before it replaces the titles, then fills one title per detail line and looks up its
 * reasons by occurrence kind. A wallet modality, 3, 4 or 6, decides where and how long the nosso
 * número is; writing takes it from LayoutVersaoLote and reading from LayoutVersaoArquivo.
 */
#include "payments/boleto/banks/REZoBancoDaycoval.h"

#include <algorithm>

#include "payments/boleto/BoletoComum.h"
#include "payments/boleto/banks/REZoBancoComum.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "payments/boleto/RelogioBoleto.h"

namespace quarv::boleto {

namespace {

// The carteiras whose nosso número is composed without the agency.
bool CarteiraCurtaDaycoval(const std::string& carteira) {
    // Membership changes the check digit: for these the digit is computed over 13 digits, for the
    // others over the agency as well. Adding or removing a carteira therefore changes the nosso
    // número digit and the bar code of its titles.
    static const char* const kCurtas[] = {"116", "117", "119", "134", "135", "136", "104", "147", "105",
                                          "212", "166", "113", "126", "131", "145", "150", "168"};
    return std::any_of(std::begin(kCurtas), std::end(kCurtas), [&](const char* c) { return carteira == c; });
}

// Return codes; a kind two codes share reads back as the first.
const TOcorrenciaBanco kOcorrenciasDaycoval[] = {
    {1, 322, "01 Entrada Confirmada na CIP"},
    {2, oc::toRetornoRegistroConfirmado, "02 Entrada Confirmada"},
    {3, oc::toRetornoRegistroRecusado, "03 Entrada Rejeitada"},
    {5, 108, "05 Campo Livre Alterado"},
    {6, oc::toRetornoLiquidado, "06 Liquidação Normal"},
    {8, 207, "08 Liquidação em Cartório"},
    {9, oc::toRetornoBaixaAutomatica, "09 Baixa Automática"},
    {10, 125, "10 Baixa pôr ter sido liquidado"},
    {12, oc::toRetornoAbatimentoConcedido, "12 Confirma Abatimento"},
    {13, oc::toRetornoAbatimentoCancelado, "13 Abatimento Cancelado"},
    {14, 295, "14 Vencimento Alterado"},
    {15, 126, "15 Baixa Rejeitada"},
    {16, oc::toRetornoComandoRecusado, "16 Instrução Rejeitada"},
    {19, 241, "19 Confirma Recebimento de Ordem de Protesto"},
    {20, 242, "20 Confirma Recebimento de Ordem de Sustação"},
    {22, 108, "05 Campo Livre Alterado"},
    {23, 186, "23 Título enviado para Cartório"},
    {24, 240, "24 Confirma recebimento de ordem de não protestar"},
    {28, 173, "28 Débito de tarifas/custas – Correspondentes"},
    {40, 173, "28 Débito de tarifas/custas – Correspondentes"},
    {43, 223, "43 Baixado por ter sido protestado"},
    {96, 173, "28 Débito de tarifas/custas – Correspondentes"},
    {97, 173, "28 Débito de tarifas/custas – Correspondentes"},
    {98, 173, "28 Débito de tarifas/custas – Correspondentes"},
    {99, 173, "28 Débito de tarifas/custas – Correspondentes"},
};
// Only the first list is filled, and the lookups below ask for c400. Kind 173 is shared by 28, 40
// and 96 to 99, so a title read with 40 is shown and written back as 28.
const TTabelaOcorrencias kTabelaDaycoval{kOcorrenciasDaycoval, {}, {}};

// The remittance instruction of a title's occurrence kind; any other registers.
const TTipoCodigo kInstrucoesDaycoval[] = {
    {oc::toRemessaBaixar, "02"},          {oc::toRemessaConcederAbatimento, "04"},
    {oc::toRemessaCancelarAbatimento, "05"}, {oc::toRemessaAlterarVencimento, "06"},
    {oc::toRemessaProtestar, "09"},       {10 /* sustar protesto */, "18"},
    {oc::toRemessaDispensarJuros, "11"},  {18 /* alterar seu número */, "08"},
    {25 /* alterar uso da empresa */, "07"}, {26 /* não protestar */, "10"},
};

// For reading a remittance back, used only by CodOcorrenciaRemessaToTipo. It knows more codes than
// the writing table above, such as 30 and 47; code 01 is absent because the fallback already gives
// the registering kind.
const TCodigoTipo kInstrucoesLidasDaycoval[] = {
    {2, oc::toRemessaBaixar}, {4, oc::toRemessaConcederAbatimento}, {5, oc::toRemessaCancelarAbatimento},
    {6, oc::toRemessaAlterarVencimento}, {7, 25}, {8, 18}, {9, oc::toRemessaProtestar}, {10, 12}, {11, 27},
    {18, 11}, {30, 39}, {31, 33}, {34, 28}, {35, 29}, {37, 8}, {38, 31}, {47, 32},
};

// Code and text of one reason. The code is text because some are letters, and it is compared
// character by character: "5" does not find "05".
struct TMotivoTextoDaycoval {
    const char *codigo, *texto;
};

// Reasons of occurrence 15, kind 126. The three lists stay apart because one code means different
// things: 05 is a title already written off here and a bad due date in the other two.
const TMotivoTextoDaycoval kMotivosBaixaRejeitadaDaycoval[] = {
    {"05", "05-Solicitação de baixa para título já baixado ou liquidado"},
    {"06", "06-Solicitação de baixa para título não registrado no sistema"},
    {"08", "08-Solicitação de baixa para título em float"},
};

// Reasons of occurrence 16, a refused instruction.
const TMotivoTextoDaycoval kMotivosInstrucaoRejeitadaDaycoval[] = {
    {"04", "04-Data de Vencimento não numérica ou inválida"},
    {"05", "05-Data de vencimento inválida ou fora do prazo mínimo"},
    {"14", "14-Registro em duplicidade"},
    {"19", "19-Data de desconto inválida ou maior que a data de vencimento"},
    {"20", "20-Campo livre informado"},
    {"21", "21-Título não registrado no sistema"},
    {"22", "22-Título baixada ou liquidado"},
    {"26", "26-Espécie de documento inválida"},
    {"27", "27-Instrução não aceita, pôr não ter sido emitida ordem de protesto ao cartório"},
    {"28", "28-Título tem instrução de cartório ativa"},
    {"29", "29-Título não tem instrução de cartório ativa"},
    {"30", "30-Existe instrução de não protestar, ativa para o título"},
    {"36", "36-Valor de permanência (mora) não numérico"},
    {"37", "37-Título Descontado Instrução não permitida para a carteira"},
    {"38", "38-Valor do abatimento não numérico ou maior que a soma do valor do título + permanência + multa"},
    {"39", "39-Título em cartório"},
    {"40", "40-Instrução recusada - cobrança vinculada / caucionada"},
    {"44", "44-Título zerado ou em brancos ou não numérico na remessa"},
    {"99", "99-Ocorrência desconhecida na remessa"},
};

// Reasons of occurrence 03, a refused entry, and the only list with lettered codes. They match in
// capitals only.
const TMotivoTextoDaycoval kMotivosEntradaRejeitadaDaycoval[] = {
    {"03", "03-CEP inválido – Não temos cobrador – Cobrador não Localizado"},
    {"04", "04-Sigla do Estado inválida"},
    {"05", "05-Data de Vencimento inválida ou fora do prazo mínimo"},
    {"06", "06-Código do Banco inválido"},
    {"08", "08-Nome do sacado não informado"},
    {"10", "10-Logradouro não informado"},
    {"14", "14-Registro em duplicidade"},
    {"19", "19-Data de desconto inválida ou maior que a data de vencimento"},
    {"20", "20-Valor de IOF não numérico"},
    {"21", "21-Movimento para título não cadastrado no sistema"},
    {"22", "22-Valor de desconto + abatimento maior que o valor do título"},
    {"25", "25-CNPJ ou CPF do sacado inválido (aceito com restrições)"},
    {"26", "26-Espécies de documento inválida (difere de 01...10,13 e 99)"},
    {"27", "27-Data de emissão do título inválida"},
    {"28", "28-Seu número não informado"},
    {"29", "29-CEP é igual a espaço ou zeros; ou não numérico"},
    {"30", "30-Valor do título não numérico ou inválido"},
    {"36", "36-Valor de permanência não numérico"},
    {"37", "37-Valor de permanência inconsistente, pois, dentro de um  mês, será maior que o valor do título"},
    {"38", "38-Valor de desconto/abatimento não numérico ou inválido"},
    {"39", "39-Valor de abatimento não numérico"},
    {"42", "42-Título já existente em nossos registros. Nosso número não aceito"},
    {"43", "43-Título enviado em duplicidade nesse movimento"},
    {"44", "44-Título zerado ou em branco; ou não numérico na remessa"},
    {"46", "46-Título enviado fora da faixa de Nosso Número, estipulada para o cliente."},
    {"51", "51-Tipo/Número de Inscrição Sacador/Avalista Inválido"},
    {"52", "52-Sacador/Avalista não informado"},
    {"53", "53-Prazo de vencimento do título excede ao da contratação"},
    {"54", "54-Banco informado não é nosso correspondente 140-142"},
    {"55", "55-Banco correspondente informado não cobra este CEP ou não possui faixas de CEP cadastradas"},
    {"56", "56-Nosso número no correspondente não foi informado"},
    {"57", "57-Remessa contendo duas instruções incompatíveis – não protestar e dias de protesto ou prazo para "
           "protesto inválido."},
    {"58", "58-Entradas Rejeitadas – Reprovado no Represamento para Análise"},
    {"60", "60-CNPJ/CPF do sacado inválido – título recusado"},
    {"87", "87-Excede Prazo máximo entre emissão e vencimento"},
    {"99", "99-Título não acatado pelo banco – entrar em contato Gerente da conta"},
    {"AA", "AA-Serviço de Cobrança inválido"},
    {"AB", "AB-Nossa Carteira inválida"},
    {"AE", "AE-Título não possui abatimento"},
    {"AG", "AG-Movimento não permitido – Título à vista ou contra apresentação"},
    {"AI", "AI-Nossa Cobrança inválida"},
    {"AJ", "AJ-Modalidade com bancos correspondentes inválida"},
    {"AK", "AK-Título pertence a outro cliente"},
    {"AL", "AL-Sacado impedido de entrar nesta cobrança"},
    {"AU", "AU-Data de ocorrência inválida"},
    {"AV", "AV-Valor de tarifa de cobrança inválida"},
    {"AX", "AX-Título em pagamento parcial"},
    {"AY", "AY-Título deve estar em aberto e vencido para acatar protesto"},
    {"BC", "BC-Análise gerencial-sacado inválido p/operação crédito"},
    {"BD", "BD-Análise gerencial-sacado inadimplente"},
    {"BE", "BE-Análise gerencial-sacado difere do exigido"},
    {"BF", "BF-Análise gerencial-vencto excede vencto da operação de crédito"},
    {"BG", "BG-Análise gerencial-sacado com baixa liquidez"},
    {"BH", "BH-Análise gerencial-sacado excede concentração"},
    {"CB", "CB-Título possui protesto efetivado/a efetivar hoje"},
    {"CC", "CC-Valor de iof incompatível com a espécie documento"},
    {"CD", "CD-Efetivação de protesto sem agenda válida"},
    {"CE", "CE-Título não aceito - pessoa física"},
    {"CF", "CF-Excede prazo máximo da entrada ao vencimento"},
    {"CG", "CG-Título não aceito – por análise gerencial"},
    {"CH", "CH-Título em espera – em análise pelo banco"},
    {"CJ", "CJ-Análise gerencial-vencto do titulo abaixo przcurto"},
    {"CK", "CK-Análise gerencial-vencto do titulo abaixo przlongo"},
    {"CS", "CS-Título rejeitado pela checagem de duplicatas"},
    {"CT", "CT-Título já baixado"},
    {"DA", "DA-Análise gerencial – Entrada de Título Descontado com limite cancelado"},
    {"DB", "DB-Análise gerencial – Entrada de Título Descontado com limite vencido"},
    {"DC", "DC-Análise gerencial - cedente com limite cancelado"},
    {"DD", "DD-Análise gerencial – cedente é sacado e teve seu limite cancelado"},
    {"DE", "DE-Análise gerencial - apontamento no Serasa"},
    {"DG", "DG-Endereço sacador/avalista não informado"},
    {"DH", "DH-Cep do sacador/avalista não informado"},
    {"DI", "DI-Cidade do sacador/avalista não informado"},
    {"DJ", "DJ-Estado do sacador/avalista inválido ou n informado"},
    {"DM", "DM-Cliente sem Código de Flash cadastrado no cobrador"},
    {"DN", "DN-Título Descontado com Prazo ZERO – Recusado"},
    {"DO", "DO-Título em Prejuízo"},
    {"DP", "DP-Data de Referência menor que a Data de Emissão do Título"},
    {"DT", "DT-Nosso Número do Correspondente não deve ser informado"},
    {"EB", "EB-HSBC não aceita endereço de sacado com mais de 38 caracteres"},
};

// The array is taken by reference so that its length comes with it; a list can grow without a
// count or an end mark.
template <size_t N>
std::string TextoMotivoDaycoval(const TMotivoTextoDaycoval (&lista)[N], const std::string& codigo) {
    for (const auto& m : lista)
        if (codigo == m.codigo) return m.texto;
    // An unlisted code stays visible: "77" gives "77-Motivo desconhecido".
    return codigo + "-Motivo desconhecido";
}

// n characters of a line from the 1-based position on.
std::string PosDaycoval(std::string_view l, int de, int n) { return std::string(Campo(l, de, de + n - 1)); }

// The wallet modality a setting selects: 3, 4, or 6 for any other value.
int ModalidadeDaycoval(int versao) { return versao == 3 || versao == 4 ? versao : 6; }

// A payer that is neither individual nor company still gets two digits, "03", so the field keeps
// its width.
std::string TipoSacadoDaycoval(TREZoPessoa p) { return p == pFisica ? "01" : p == pJuridica ? "02" : "03"; }

// The comparison uses a trimmed copy in capitals, so " dm " gives "01". A species not listed is
// returned as it came in, which lets a title carry the bank's own code directly.
std::string EspecieDaycoval(const std::string& especie) {
    const std::string e = rtl::UpperCase(rtl::Trim(especie));
    if (e == "DM") return "01";
    if (e == "RC") return "05";
    if (e == "DS") return "12";
    if (e == "OU") return "99";
    return especie;
}

}  // namespace

// The sizes fit the bar code's free field: agency 4, carteira 3, nosso número 10 and its digit 1
// make 18 of 25 digits, which leaves 7 for the beneficiary's Operacao. TamanhoMaximoNossoNum is
// also the length read for a complete nosso número in a return.
TREZoBancoDaycoval::TREZoBancoDaycoval(TREZoBanco* banco) : TREZoBancoClass(banco) {
    Numero = 707;
    Digito = 2;
    Nome = "Banco Daycoval";
    TamanhoMaximoNossoNum = 10;
    TamanhoAgencia = 4;
    TamanhoConta = 7;
    TamanhoCarteira = 3;
    TamanhoNumeroDocumento = 10;
}

std::string TREZoBancoDaycoval::GetLocalPagamento() { return "Pagavel em toda rede bancaria"; }

// ---- Nosso número, bar code, printed fields -------------------------------------------------

std::string TREZoBancoDaycoval::ComporCarteiraNossoNumero(TREZoTitulo& t) {
    // Zeros are put in front first, since the digit covers the ten digits as they are printed and
    // sent, not the number as typed.
    const std::string nn = ZT(t.GetNossoNumero(), 10);
    // Carteira 134 with number 123 gives "1340000000123", 13 digits; a carteira outside the short
    // list has the agency in front, 17 digits with an agency of four.
    return CarteiraCurtaDaycoval(t.GetCarteira()) ? t.GetCarteira() + nn : Cedente().GetAgencia() + t.GetCarteira() + nn;
}

// Modulo 10 with weights 2, 1, 2, 1 … from the rightmost digit.
std::string TREZoBancoDaycoval::DigitoModulo10(rtl::TREZoCalcDigito& calculo, const std::string& documento) {
    // The calculator belongs to the caller and may still hold the weights of another calculation,
    // so it is reset and each setting is given again. MultiplicadorAtual is the weight of the
    // rightmost digit. For "1340000000123" the products are 6, 2, 2, then 8, 3 and 2, in total 23;
    // 7 is missing to 30, so the digit is 7.
    calculo.Reset();
    calculo.MultiplicadorInicial = 1;
    calculo.MultiplicadorFinal = 2;
    calculo.MultiplicadorAtual = 2;
    calculo.FormulaDigito = rtl::frModulo10;
    calculo.Documento = documento;
    calculo.Calcular();
    return std::to_string(calculo.DigitoFinal());
}

// Because the agency can be part of the number, the digit may change when the beneficiary's agency
// does, even if the title stays the same.
std::string TREZoBancoDaycoval::CalcularDigitoNossoNumero(TREZoTitulo& t) {
    return DigitoModulo10(CalcDigito, ComporCarteiraNossoNumero(t));
}

// Bank, currency, factor, amount, then agency, carteira and operation as
// held, the nosso número in 10 digits and its digit; a free field of other
// than 25 digits refuses the title.
std::string TREZoBancoDaycoval::MontarCodigoBarras(TREZoTitulo& t) {
    const TREZoCedente& c = Cedente();
    // Only the nosso número is padded. Agency, carteira and Operacao must have their full length
    // already: an Operacao of 6 digits makes 24 and the title is refused.
    const std::string livre = CampoLivreConferido(
        c.GetAgencia() + t.GetCarteira() + c.Operacao + ZT(t.GetNossoNumero(), 10) + CalcularDigitoNossoNumero(t), t);
    // 43 digits so far: bank 3, currency 1, factor 4, amount in cents 10 and free field 25. The
    // general check digit is still missing, as it is computed over exactly these.
    const std::string cb = ZN(Numero, 3) + "9" + CalcularFatorVencimento(t.GetVencimento()) +
                           ZN(CentavosCodigoBarras(t.GetValorDocumento()), 10) + livre;
    // The check digit goes in as the fifth digit, after bank and currency, which makes 44.
    return cb.substr(0, 4) + CalcularDigitoCodigoBarras(cb) + cb.substr(4);
}

std::string TREZoBancoDaycoval::MontarCampoNossoNumero(TREZoTitulo& t) {
    // Carteira 134 and number 123 print as "134/0000000123-7". The "/" goes in first, so the "-"
    // lands at 14, past ten digits and the slash. The limits keep insert from throwing when the
    // carteira is shorter than three.
    std::string s = t.GetCarteira() + ZT(t.GetNossoNumero(), 10);
    s.insert(std::min<size_t>(3, s.size()), "/");
    s.insert(std::min<size_t>(14, s.size()), "-");
    return s + CalcularDigitoNossoNumero(t);
}

// Taken from the beneficiary as held, without padding; the title plays no part.
std::string TREZoBancoDaycoval::MontarCampoCodigoCedente(TREZoTitulo&) {
    const TREZoCedente& c = Cedente();
    return c.GetAgencia() + "-" + c.AgenciaDigito + "/" + c.GetConta() + "-" + c.ContaDigito;
}

std::string TREZoBancoDaycoval::GetNomeArquivoRemessa() {
    const TREZoBoleto& b = Boleto();
    // A name given by the user is taken as it is, even if the file exists; the counter below
    // serves made-up names only.
    if (!b.NomeArqRemessa.empty()) return rtl::PathCombine(b.DirArqRemessa, b.NomeArqRemessa);
    // Prefix, day and month: on 20 May "2HQ2005", followed by the counter, so the first file is
    // 2HQ20051.txt and the next 2HQ20052.txt.
    const std::string prefixo =
        (b.PrefixArqRemessa.empty() ? std::string("2HQ") : b.PrefixArqRemessa) + rtl::FormatDateTime("ddmm", HojeBoleto());
    // Takes the first number whose file does not exist yet. Nothing is created here, so a second
    // call before the file is written returns the same name.
    for (int i = 1;; ++i) {
        const std::string nome = rtl::PathCombine(b.DirArqRemessa, prefixo + std::to_string(i) + ".txt");
        if (!rtl::FileExists(nome)) return nome;
    }
}

// ---- CNAB 400 remittance ---------------------------------------------------------------------

void TREZoBancoDaycoval::GerarRegistroHeader400(int, TListaRegistros& linhas) {
    const TREZoCedente& c = Cedente();
    // The remittance number passed in is not used: this layout has no place for it in the header.
    // The record number is a fixed 000001, so the header has to be the first line added.
    TRegistroCNAB r(400);
    r.L("01REMESSA01").X("COBRANCA", 15).X(c.CodigoCedente, 20).X(c.Nome, 30).L("707").X("BANCO DAYCOVAL", 15);
    // The fields before the blanks take 100 characters; 294 blanks and the six of the number
    // complete the 400.
    r.Data(HojeBoleto(), false).Brancos(294).L("000001");
    // Capitals are made once over the finished record, so the fields above can be given in any
    // case. The text is moved out, and `r` is not to be used after this.
    linhas.push_back(MaiusculasLatin1(std::move(r.Texto())));
}

void TREZoBancoDaycoval::GerarRegistroTransacao400(TREZoTitulo& t, TListaRegistros& linhas) {
    const TREZoCedente& c = Cedente();
    const TREZoSacado& s = t.Sacado();
    const int modalidade = ModalidadeDaycoval(LayoutVersaoLote);
    // The last eight of the ten digits: 123 is "0000000123" and goes out as "00000123". The
    // padding also guarantees that substr has ten characters to cut from.
    const std::string nn8 = ZT(t.GetNossoNumero(), 10).substr(2, 8);
    TRegistroCNAB r(400);
    r.L("1").ZT(GetTipoInscricaoCedente(), 2).ZT(rtl::SomenteNumeros(c.GetCNPJCPF()), 14).X(c.CodigoCedente, 20);
    // Modality 4 repeats the eight digits behind five zeros in the next 13 characters; 3 and 6
    // leave them blank.
    r.X(t.SeuNumero, 25).L(nn8).X(modalidade == 4 ? "00000" + nn8 : std::string(), 13).Brancos(24);
    // The modality is a single digit at 108, followed by the instruction; an occurrence kind
    // outside the table registers the title with "01".
    r.Z(modalidade, 1).L(CodigoDoTipo(kInstrucoesDaycoval, t.OcorrenciaOriginal.Tipo, "01"));
    // Without a document number the title's own number fills the field, so it is not sent blank.
    r.X(t.NumeroDocumento.empty() ? t.SeuNumero : t.NumeroDocumento, 10).Data(t.GetVencimento(), false);
    r.Z(CentavosCodigoBarras(t.GetValorDocumento()), 13).L("707").L("00000").X(EspecieDaycoval(t.EspecieDoc), 2);
    r.L("N").Data(t.DataDocumento, false).L("00").L("00").Zeros(13).Data(t.DataDesconto, false);
    r.Valor(t.ValorDesconto, 13).Zeros(13).Zeros(13).L(TipoSacadoDaycoval(s.Pessoa));
    r.ZT(rtl::SomenteNumeros(s.CNPJCPF), 14).X(s.NomeSacado, 30).Brancos(10);
    r.X(EnderecoNoCampo(s.Logradouro, " " + s.Numero + " " + s.Complemento, 40), 40).X(s.Bairro, 12);
    r.X(EsquerdaZeros(rtl::SomenteNumeros(s.CEP), 8), 8).X(s.Cidade, 15).X(s.UF, 2);
    // The number is taken before the record is added, hence the + 1: after the header the first
    // detail is 2. The fields before it must add up to 394.
    r.X(s.SacadoAvalista().NomeAvalista, 30).Brancos(10).L("00").L("0").Z(static_cast<int64_t>(linhas.size()) + 1, 6);
    linhas.push_back(MaiusculasLatin1(std::move(r.Texto())));
    // Called after the detail was added, so the size is the detail's number and the message record
    // takes the next one: detail 2, message 3.
    const std::string mensagens = GerarRegistroMensagens400(t, static_cast<int>(linhas.size()));
    // An empty text means the title has no message; adding it would put a blank line into the file
    // and shift the numbers after it.
    if (!mensagens.empty()) linhas.push_back(mensagens);
    // Last of the three, because these records number themselves from the list and must follow the
    // message record.
    GerarRegistrosNFe400(t, linhas);
}

// "20" and the first four message lines in 69 characters each.
std::string TREZoBancoDaycoval::GerarRegistroMensagens400(TREZoTitulo& t, int numeroRegistro) {
    // The cast selects the const Mensagem(), as the title arrives here as non-const.
    const rtl::TStringList& m = static_cast<const TREZoTitulo&>(t).Mensagem();
    if (m.Count() == 0) return {};
    TRegistroCNAB r(400);
    r.L("20");
    // Lines past the fourth are not sent.
    for (int i = 0; i < std::min(m.Count(), 4); ++i) r.X(m[i], 69);
    // The blanks depend on the number of lines: with two, 2 + 2 × 69 = 140 characters are in use
    // and 254 blanks reach 394, where the record number starts.
    r.Brancos(394 - r.Tamanho()).Z(numeroRegistro + 1, 6);
    return MaiusculasLatin1(std::move(r.Texto()));
}

// Each linked NF-e in a record of its own: number, value, issue date, key.
void TREZoBancoDaycoval::GerarRegistrosNFe400(TREZoTitulo& t, TListaRegistros& linhas) {
    for (const TREZoDadosNFe& n : t.ListaDadosNFe) {
        TRegistroCNAB r(400);
        r.L("4").X(n.NumeroNFe, 15).Valor(n.ValorNFe, 13).Data(n.DataEmissaoNFe, true);
        // Only the digits count, so a key typed with blanks or dots still fits.
        const std::string chave = rtl::SomenteNumeros(n.ChaveNFe);
        // A key that is too long stops the remittance with the title's number in the message,
        // since cutting it would name another invoice. A shorter or missing key is filled with
        // zeros on the left.
        if (chave.size() > 44)
            throw EREZoBoleto("[" + t.GetNossoNumero() + "] Valor de ChaveNFe excede o tamanho do campo");
        r.ZT(chave, 44);
        // Counted from the list on each turn, so several NF-e of one title get consecutive
        // numbers.
        r.Brancos(313).Z(static_cast<int64_t>(linhas.size()) + 1, 6);
        linhas.push_back(std::move(r.Texto()));
    }
}

void TREZoBancoDaycoval::GerarRegistroTrailler400(TListaRegistros& linhas) {
    TRegistroCNAB r(400);
    // The trailer's own line number, and therefore the number of records in the file.
    r.L("9").Brancos(393).Z(static_cast<int64_t>(linhas.size()) + 1, 6);
    linhas.push_back(std::move(r.Texto()));
}

// ---- CNAB 400 return ---------------------------------------------------------------------------

int TREZoBancoDaycoval::GetPosicaoNossoNumeroRetorno() {
    // Without the request for the complete number the position is 63. With it, 86 for version 3,
    // 84 for version 4 and 63 for other versions.
    if (!Boleto().LerNossoNumeroCompleto) return 63;
    return LayoutVersaoArquivo == 3 ? 86 : LayoutVersaoArquivo == 4 ? 84 : 63;
}

int TREZoBancoDaycoval::GetTamanhoNossoNumeroRetorno() {
    // Ten digits for modality 6 and eight for 3 and 4, plus one when the complete number is asked
    // for: version 3 gives 8 or 9.
    return (ModalidadeDaycoval(LayoutVersaoArquivo) == 6 ? 10 : 8) + (Boleto().LerNossoNumeroCompleto ? 1 : 0);
}

// The whole number (10 digits) at 86 or 84 for modalities 3 and 4 when asked
// for; otherwise the short one from 63 (modality 6 has only that one).
std::string TREZoBancoDaycoval::LerNossoNumeroRetorno(const std::string& linha) {
    const int modalidade = ModalidadeDaycoval(LayoutVersaoArquivo);
    if (Boleto().LerNossoNumeroCompleto && modalidade != 6)
        return PosDaycoval(linha, GetPosicaoNossoNumeroRetorno(), TamanhoMaximoNossoNum);
    // Position 63 is also where the remittance puts its eight digits, so modalities 3 and 4 get
    // back the number as it was sent.
    return PosDaycoval(linha, 63, modalidade == 6 ? 10 : 8);
}

void TREZoBancoDaycoval::LerMotivosRejeicaoRetorno(const std::string& linha, TREZoTitulo& t) {
    // Four codes of two characters, at 378, 380, 382 and 384. Blank and "00" places are skipped
    // wherever they stand, so a later code is still read.
    for (int p = 378; p <= 384; p += 2) {
        const std::string c = rtl::Trim(PosDaycoval(linha, p, 2));
        if (c.empty() || c == "00") continue;
        // Code and text go into two parallel lists, one entry each, so the same index fits both;
        // the code is added even if its text is empty. The occurrence kind must already be set, as
        // it selects the list of reasons.
        t.MotivoRejeicaoComando().Add(c);
        t.DescricaoMotivoRejeicaoComando().Add(CodMotivoToDescricao(t.OcorrenciaOriginal.Tipo, c));
    }
}

void TREZoBancoDaycoval::LerRetorno400(const TLinhasRetorno& linhas) {
    TREZoBoleto& b = Boleto();
    TREZoCedente& c = Cedente();
    Numero = 707;
    Nome = "Banco Daycoval";
    // The first line is read without a look at the size, so the caller must pass at least one
    // line.
    const std::string h(linhas[0]);
    // The fallback -1 makes a bank field that is not a number fail the comparison, and the file is
    // refused.
    if (NumeroOu(PosDaycoval(h, 77, 3), -1) != 707)
        throw rtl::Exception(b.NomeArqRetorno + " não é um arquivo de retorno do " + Nome);
    const std::string codigoEmpresa = rtl::Trim(PosDaycoval(h, 27, 20));
    const std::string nomeEmpresa = rtl::Trim(DeLatin1(PosDaycoval(h, 47, 30)));
    // The beneficiary's document stands in the details, not in the header, so the second line is
    // consulted; a file of one line gives an empty text here.
    const std::string d1 = linhas.size() > 1 ? std::string(linhas[1]) : std::string();
    const bool pessoaFisica = NumeroOu(PosDaycoval(d1, 2, 2), 0) == 1;
    // The field is 14 wide from 4. A CPF fills only its last 11 places, so it starts at 7.
    const std::string cnpj = pessoaFisica ? PosDaycoval(d1, 7, 11) : PosDaycoval(d1, 4, 14);
    // Both sides are filled with zeros to 20, so "445566" equals the same code with leading zeros.
    // The check is dropped when the beneficiary is to be read from the file.
    if (!b.LeCedenteRetorno && ZT(codigoEmpresa, 20) != ZT(c.CodigoCedente, 20))
        throw rtl::Exception("Código da Empresa do arquivo inválido.");
    b.NumeroArquivo = NumeroOu(PosDaycoval(h, 109, 5), 0);
    b.DataArquivo = LerDataCNAB(PosDaycoval(h, 95, 6), false);
    // Set on both paths, so the beneficiary's kind follows the file even when the rest is kept.
    c.SetTipoInscricao(pessoaFisica ? pFisica : pJuridica);
    if (b.LeCedenteRetorno) {
        c.SetCNPJCPF(cnpj);
        c.CodigoCedente = codigoEmpresa;
        c.Nome = nomeEmpresa;
    }
    // Emptied only after both checks, so a refused file leaves the titles already loaded in place.
    b.ListadeBoletos.clear();
    std::string l;   // one buffer for every line
    // The header and the last line are left out: the last is taken as the trailer, whatever its
    // first character. A file with these two alone gives no titles.
    for (size_t i = 1; i + 1 < linhas.size(); ++i) {
        l.assign(linhas[i]);
        // Other record types between the details, and empty lines, are passed over without a
        // title.
        if (l.empty() || l[0] != '1') continue;
        TREZoTitulo& t = b.AdicionarTitulo();
        DeLatin1(PosDaycoval(l, 38, 25), t.SeuNumero);
        DeLatin1(PosDaycoval(l, 117, 10), t.NumeroDocumento);
        // Set before the reasons are read at the end of the loop, since their texts depend on it.
        // A code that is not a number counts as 0, which no table entry has.
        t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(NumeroOu(PosDaycoval(l, 109, 2), 0));
        t.DataOcorrencia = LerDataCNAB(PosDaycoval(l, 111, 6), false);
        // A day of "00" means no due date; the title then keeps the one it was created with.
        if (PosDaycoval(l, 147, 2) != "00") t.SetVencimento(LerDataCNAB(PosDaycoval(l, 147, 6), false));
        // Campo takes first and last position, both included, so 153 to 165 is 13 digits;
        // PosDaycoval above takes a position and a length.
        t.SetValorDocumento(LerValorLiquidacao(t, Campo(linhas[i], 153, 165)));
        t.ValorIOF = LerValorCNAB(Campo(linhas[i], 215, 227));
        t.ValorAbatimento = LerValorCNAB(Campo(linhas[i], 228, 240));
        t.ValorDesconto = LerValorCNAB(Campo(linhas[i], 241, 253));
        t.ValorMoraJuros = LerValorCNAB(Campo(linhas[i], 267, 279));
        t.ValorRecebido = LerValorLiquidacao(t, Campo(linhas[i], 254, 266));
        t.ValorDespesaCobranca = LerValorCNAB(Campo(linhas[i], 176, 188));
        t.SetCarteira(PosDaycoval(l, 83, 3));
        t.SetNossoNumero(LerNossoNumeroRetorno(l));
        t.NossoNumeroCorrespondente() = PosDaycoval(l, 95, 13);
        const std::string carac = PosDaycoval(l, 108, 1);
        static const TREZoCaracTitulo kCarac[] = {tcSimples, tcVinculada, tcCaucionada, tcDescontada, tcDiretaEspecial};
        // A digit from 1 to 5 picks the entry one below it: "3" gives index 2, tcCaucionada. Other
        // characters leave the title's value as it was, and the test keeps the index inside the
        // five entries.
        if (carac >= "1" && carac <= "5" && carac.size() == 1) t.CaracTitulo = kCarac[carac[0] - '1'];
        // -1 stands for a bank field that is not a number, so it can't be mistaken for a bank.
        t.Liquidacao.Banco = NumeroOu(PosDaycoval(l, 166, 3), -1);
        t.Liquidacao.Agencia = PosDaycoval(l, 169, 4);
        t.Liquidacao.Origem.clear();
        t.Liquidacao.FormaPagto.clear();
        LerMotivosRejeicaoRetorno(l, t);
    }
}

// ---- Code tables ---------------------------------------------------------------------------

TREZoTipoOcorrencia TREZoBancoDaycoval::CodOcorrenciaToTipo(int codigo) {
    TREZoTipoOcorrencia tipo;
    // `tipo` is used only when the lookup succeeds; an unlisted code becomes the kind for other
    // occurrences instead of stopping the file.
    return kTabelaDaycoval.Tipo(c400, codigo, tipo) ? tipo : oc::toRetornoOutrasOcorrencias;
}

std::string TREZoBancoDaycoval::TipoOcorrenciaToCod(TREZoTipoOcorrencia tipo) {
    int codigo;
    // Written in two digits, 5 as "05". A kind without a code falls back to "02", the confirmed
    // entry.
    return kTabelaDaycoval.Codigo(c400, tipo, codigo) ? ZN(codigo, 2) : "02";
}

std::string TREZoBancoDaycoval::TipoOcorrenciaToDescricao(TREZoTipoOcorrencia tipo) {
    int codigo;
    // Goes from kind to code and from code to text, so kinds with several codes show the text of
    // the first. A kind without a code has no text, although TipoOcorrenciaToCod gives "02" for
    // it.
    if (!kTabelaDaycoval.Codigo(c400, tipo, codigo)) return {};
    const char* t = kTabelaDaycoval.Texto(c400, codigo);
    // A null pointer must not reach std::string, hence the empty text.
    return t ? t : "";
}

std::string TREZoBancoDaycoval::CodMotivoToDescricao(TREZoTipoOcorrencia tipo, const std::string& motivo) {
    // Three kinds have a list of reasons. For the others the text is empty, not the "Motivo
    // desconhecido" that an unlisted code gets within a list.
    if (tipo == 126) return TextoMotivoDaycoval(kMotivosBaixaRejeitadaDaycoval, motivo);
    if (tipo == oc::toRetornoComandoRecusado) return TextoMotivoDaycoval(kMotivosInstrucaoRejeitadaDaycoval, motivo);
    if (tipo == oc::toRetornoRegistroRecusado) return TextoMotivoDaycoval(kMotivosEntradaRejeitadaDaycoval, motivo);
    return {};
}

TREZoTipoOcorrencia TREZoBancoDaycoval::CodOcorrenciaRemessaToTipo(int codigo) {
    // An unlisted instruction counts as a registration, the counterpart of the "01" written for
    // kinds outside the writing table.
    return TipoDoCodigo(kInstrucoesLidasDaycoval, codigo, oc::toRemessaRegistrar);
}

}  // namespace quarv::boleto
