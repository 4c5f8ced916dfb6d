/*
 * Adapts Bradesco's CNAB 400 files to BOCOM BBM and writes the Athena variant's header and detail.
 * For BOCOM BBM the inherited methods produce a complete line first, and fixed columns are then
 * overwritten, which keeps the line's length and its other fields. Returns go through Bradesco's
 * reader while the object briefly bears another name and number. Codes and reasons are looked up
 * in the tables here, and Bradesco's texts serve where these have none of their own.
 */
#include "payments/boleto/banks/REZoBancoBocomBBM.h"

#include "payments/boleto/banks/REZoBancoComum.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "payments/boleto/RelogioBoleto.h"

namespace quarv::boleto {

namespace {

// BOCOM BBM's return codes and their kinds.
const TCodigoTipo kRetornoBocom[] = {{2, 246},  {3, 247},  {6, 205},  {9, 120},  {10, 118}, {15, 207}, {17, 206},
                                     {24, 192}, {27, 126}, {28, 173}, {29, 217}, {30, 106}, {32, 202}, {35, 174}};

// The reasons where BOCOM BBM's texts differ from Bradesco's or add to them.
const TCodigoTexto kMotivosBocom120[] = {{10, "10-Baixa comandada pelo cliente"}};
const TCodigoTexto kMotivosBocom126[] = {{7, "07-Agencia/Conta/Digito invalidos"},
                                         {15, "15-Carteira/Agencia/Conta/Nosso Numero invalidos"}};
const TCodigoTexto kMotivosBocom137[] = {{97, "97-Instrução não permitida título negativado"},
                                         {98, "98-Inclusão Bloqueada face a determinação Judicial"},
                                         {99, "99-Telefone beneficiário não informado / inconsistente"}};
const TCodigoTexto kMotivosBocom173[] = {{3, "03-Tarifa de sustação/Excl Negativação"},
                                         {4, "04-Tarifa de protesto/Incl Negativação"},
                                         {55, "55-Tarifa tentativa cons deb aut"}};
const TCodigoTexto kMotivosBocom205[] = {{42, "42-Rateio não efetuado"}};
const TCodigoTexto kMotivosBocom246[] = {{4, "04-Código do movimentacao nao permitido para a carteira"}};
// Searched before the inherited texts, so an entry here wins over Bradesco's wording for the same
// kind and reason.
const TMotivosOcorrencia kMotivosBocom[] = {{120, 120, kMotivosBocom120}, {126, 126, kMotivosBocom126},
                                            {137, 137, kMotivosBocom137}, {173, 173, kMotivosBocom173},
                                            {205, 205, kMotivosBocom205}, {246, 246, kMotivosBocom246}};

}  // namespace

// ---- BOCOM BBM ---------------------------------------------------------------------------------

TREZoBancoBocomBBM::TREZoBancoBocomBBM(TREZoBanco* banco) : TREZoBancoBradesco(banco) {
    NumeroCorrespondente = 107;
    DensidadeGravacao = "01600000";
    // Drops the guidance set by the base constructor, so the assignment notice is the only one
    // left.
    OrientacoesBanco.Clear();
    OrientacoesBanco.Add("Crédito cedido ao BANCO BOCOM BBM S/A. Pagamento somente por este boleto.");
}

void TREZoBancoBocomBBM::GerarRegistroHeader400(int numeroRemessa, TListaRegistros& linhas) {
    TREZoBancoBradesco::GerarRegistroHeader400(numeroRemessa, linhas);
    // The base call has just appended the header, so the last line is the one to change. This must
    // happen before any detail is added.
    std::string& h = linhas.back();
    Sobrepor(h, 27, ZT(Cedente().CodigoCedente, 20));
    const TREZoBoleto& b = Boleto();
    // The first title alone decides the name in the header. With no titles, or no guarantor on the
    // first, the beneficiary's name is used.
    const std::string avalista =
        b.ListadeBoletos.empty() ? std::string() : rtl::Trim(b.ListadeBoletos[0]->Sacado().SacadoAvalista().NomeAvalista);
    // The name is written over a finished line, so it needs its own upper-casing.
    Sobrepor(h, 47, MaiusculasLatin1(XT(avalista.empty() ? Cedente().Nome : avalista, 30)));
}

// The 240 format is refused for writing and reading alike, whatever the arguments.
std::string TREZoBancoBocomBBM::GerarRegistroHeader240(int) {
    throw rtl::Exception("Não permitido para o layout deste banco.");
}

void TREZoBancoBocomBBM::LerRetorno240(const TLinhasRetorno&) {
    throw rtl::Exception("Não permitido para o layout deste banco.");
}

void TREZoBancoBocomBBM::LerRetorno400(const TLinhasRetorno& linhas) {
    // The file carries BOCOM BBM's name and number while it is read.
    struct Restaurar {
        TREZoBancoClass& l;
        std::string nome;
        int numero;
        // Runs on a normal end and when the reader throws, so a bad file cannot leave the layout
        // with the temporary identity. The guard holds copies taken before the two assignments
        // below.
        ~Restaurar() {
            l.Nome = nome;
            l.Numero = numero;
        }
    } restaurar{*this, Nome, Numero};
    Nome = "BoComBBM";
    Numero = 107;
    TREZoBancoBradesco::LerRetorno400(linhas);
}

// Your number and the document number stand in for each other: if one is blank the other fills its
// field, and if both are blank the fields stay blank.
std::string TREZoBancoBocomBBM::RegistroTipo1(TREZoTitulo& t, int sequencia) {
    std::string r = TREZoBancoBradesco::RegistroTipo1(t, sequencia);
    const TREZoSacadoAvalista& av = t.Sacado().SacadoAvalista();
    const std::string seu = rtl::Trim(t.SeuNumero).empty() ? t.NumeroDocumento : t.SeuNumero;
    const std::string documento = rtl::Trim(t.NumeroDocumento).empty() ? t.SeuNumero : t.NumeroDocumento;
    TRegistroCNAB mora(13);
    mora.Valor(t.ValorMoraJuros, 13);
    Sobrepor(r, 38, XT(seu, 25));
    Sobrepor(r, 63, "237");
    Sobrepor(r, 94, "N");
    Sobrepor(r, 105, "  ");
    Sobrepor(r, 111, XT(documento, 10));
    Sobrepor(r, 161, mora.Texto());
    // 15 + 2 + 43 = 60 columns, from 335 to 394, which stops just before the sequence number at
    // 395.
    Sobrepor(r, 335, ZT(rtl::SomenteNumeros(av.CNPJCPF), 15) + std::string(2, ' ') + XT(av.NomeAvalista, 43));
    // Upper-casing comes last so that it also covers the texts written over the base record.
    return MaiusculasLatin1(std::move(r));
}

std::string TREZoBancoBocomBBM::LinhaMensagem400(const std::string& linha) { return linha; }

TREZoTipoOcorrencia TREZoBancoBocomBBM::CodOcorrenciaToTipo(int codigo) {
    return TipoDoCodigo(kRetornoBocom, codigo, oc::toRetornoOutrasOcorrencias);
}

std::string TREZoBancoBocomBBM::TipoOcorrenciaToCod(TREZoTipoOcorrencia tipo) {
    // Kinds appear once in the table, so the order of the scan does not matter. A kind outside it
    // gives an empty string, which TipoOcorrenciaToDescricao takes as having no text.
    for (const auto& e : kRetornoBocom)
        if (e.tipo == tipo) return ZN(e.codigo, 2);
    return {};
}

std::string TREZoBancoBocomBBM::TipoOcorrenciaToDescricao(TREZoTipoOcorrencia tipo) {
    const std::string codigo = TipoOcorrenciaToCod(tipo);
    if (codigo.empty()) return {};
    // The code here consists of digits, so the conversion cannot fail. Kind 246 gives "02" and
    // looks up text 2.
    const char* texto = TextoRetorno400(rtl::StrToInt(codigo));
    return texto ? texto : "";
}

std::string TREZoBancoBocomBBM::CodMotivoToDescricao(TREZoTipoOcorrencia tipo, const std::string& motivo) {
    int64_t n;
    // No PIX reasons (they are not numbers) and no lists for the changes of a QR code.
    if (!rtl::TryStrToInt64(rtl::Trim(motivo), n) || tipo == 91 || tipo == 92 || tipo == 295)
        return motivo + " - Outros Motivos";
    const int codigo = static_cast<int>(n);
    if (const char* t = BuscarMotivo(kMotivosBocom, tipo, codigo)) return t;
    // Must come before the inherited lookup, which would otherwise be asked for a text for this
    // tariff reason.
    if (tipo == 173 && codigo == 110) return motivo + " - Outros Motivos";
    if (const char* t = TextoMotivo(tipo, codigo)) return t;
    return motivo + " - Outros Motivos";
}

// Always asks for the 400 code, the one format this layout writes.
std::string TREZoBancoBocomBBM::TipoOcorrenciaToCodRemessa(TREZoTipoOcorrencia tipo) { return CodigoRemessa(tipo, c400); }

// ---- Athena ---------------------------------------------------------------------------------------

void TREZoBancoAthenaBradesco::GerarRegistroHeader400(int numeroRemessa, TListaRegistros& linhas) {
    TRegistroCNAB r(400);
    // The widths must add up to 394 before the closing sequence number; changing one means
    // adjusting the blanks.
    r.L("01REMESSA01").X("COBRANCA", 15).ZT(Cedente().CodigoCedente, 20).X(Cedente().Nome, 30).L("000");
    r.X("ATHENABANCO", 15).Data(HojeBoleto(), false).Brancos(7).L(" MX").Z(numeroRemessa, 7).Brancos(277);
    r.L("000001");
    linhas.push_back(MaiusculasLatin1(r.Texto()));
}

void TREZoBancoAthenaBradesco::GerarRegistroTransacao400(TREZoTitulo& t, TListaRegistros& linhas) {
    // Only the detail, without the beneficiary's carteira, agency and account.
    std::string r = RegistroTipo1(t, static_cast<int>(linhas.size()) + 1);
    // Seventeen zeros cover columns 21 to 37 exactly, so the later columns keep their places.
    Sobrepor(r, 21, std::string(17, '0'));
    linhas.push_back(std::move(r));
}

}  // namespace quarv::boleto
