/*
 * Prints the client card: a selection form asks for a client, and a report form lays out one card
 * per row of its query. The selection form passes the chosen code to the report as the CLIENTE
 * parameter, where 0 stands for every client not marked 'I'. The report form pairs the SQL with
 * the layout text in kFicha, whose bracketed expressions read the query's columns by name, so a
 * column and its place on the card change together. It also rewrites the layout inherited from its
 * base, moving the page footer to a closing summary.
 */
#include "business/reports/UnitSEFichaCli.h"

#include "business/reports/FiltrosRelatorios.h"
#include "framework/ControlesCadastro.h"
#include "framework/UnitMRelatorio.h"
#include "framework/filtroCliente.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

namespace {

// The card: identification and contacts, personal data, employment, spouse,
// references and guarantor, each framed; the captions of a person ('F' or
// 'M') or of a company by the card's type.
const char* const kFicha =
        R"(<text size="7" left="1.0" top="1.0" width="28" height="4.5" bold="1">[IIF(((QyRelatorio.TIPO_PESSOA = 'F') or (QyRelatorio.TIPO_PESSOA = 'M')), 'Nome:', 'Razão Social:')]</text>)"
        R"(<text size="8" left="29.0" top="1.0" width="121.0" height="4.5">[QyRelatorio.NOME_RAZAOSOCIAL]</text>)"
        R"(<text size="7" left="151.0" top="1.0" width="22" height="4.5" bold="1">Código:</text>)"
        R"(<text size="8" left="173.0" top="1.0" width="17.0" height="4.5">[FormatFloat('00000', QyRelatorio.CODIGO)]</text>)"
        R"(<text size="7" left="1.0" top="6.0" width="28" height="4.5" bold="1">[IIF(((QyRelatorio.TIPO_PESSOA = 'F') or (QyRelatorio.TIPO_PESSOA = 'M')), 'Apelido:', 'Nome Fantasia:')]</text>)"
        R"(<text size="8" left="29.0" top="6.0" width="161.0" height="4.5">[QyRelatorio.APELIDO_FANTASIA]</text>)"
        R"(<text size="7" left="1.0" top="11.0" width="28" height="4.5" bold="1">[IIF(((QyRelatorio.TIPO_PESSOA = 'F') or (QyRelatorio.TIPO_PESSOA = 'M')), 'CPF:', 'CNPJ:')]</text>)"
        R"(<text size="8" left="29.0" top="11.0" width="66.0" height="4.5">[QyRelatorio.CPF_CNPJ]</text>)"
        R"(<text size="7" left="96.0" top="11.0" width="28" height="4.5" bold="1">[IIF(((QyRelatorio.TIPO_PESSOA = 'F') or (QyRelatorio.TIPO_PESSOA = 'M')), 'RG:', 'Insc. Est.:')]</text>)"
        R"(<text size="8" left="124.0" top="11.0" width="66.0" height="4.5">[QyRelatorio.RG_IE]</text>)"
        R"(<text size="7" left="1.0" top="16.0" width="22" height="4.5" bold="1">Endereço:</text>)"
        R"(<text size="8" left="23.0" top="16.0" width="97.0" height="4.5">[QyRelatorio.ENDERECO1]</text>)"
        R"(<text size="7" left="121.0" top="16.0" width="22" height="4.5" bold="1">Bairro:</text>)"
        R"(<text size="8" left="143.0" top="16.0" width="47.0" height="4.5">[QyRelatorio.BAIRRO]</text>)"
        R"(<text size="7" left="1.0" top="21.0" width="22" height="4.5" bold="1">CEP:</text>)"
        R"(<text size="8" left="23.0" top="21.0" width="27.0" height="4.5">[QyRelatorio.CEP]</text>)"
        R"(<text size="7" left="51.0" top="21.0" width="22" height="4.5" bold="1">Cidade:</text>)"
        R"(<text size="8" left="73.0" top="21.0" width="87.0" height="4.5">[QyRelatorio.CIDADE]</text>)"
        R"(<text size="7" left="161.0" top="21.0" width="22" height="4.5" bold="1">UF:</text>)"
        R"(<text size="8" left="183.0" top="21.0" width="7.0" height="4.5">[QyRelatorio.UF]</text>)"
        R"(<text size="7" left="1.0" top="26.0" width="34" height="4.5" bold="1">Início Residência:</text>)"
        R"(<text size="8" left="35.0" top="26.0" width="20.0" height="4.5">[FormatDateTime('dd/mm/yyyy', QyRelatorio.INICIORESID)]</text>)"
        R"(<text size="7" left="56.0" top="26.0" width="22" height="4.5" bold="1">Cliente desde:</text>)"
        R"(<text size="8" left="78.0" top="26.0" width="32.0" height="4.5">[FormatDateTime('dd/mm/yyyy', QyRelatorio.DATA_CADASTRO)]</text>)"
        R"(<text size="7" left="111.0" top="26.0" width="22" height="4.5" bold="1">E-mail:</text>)"
        R"(<text size="8" left="133.0" top="26.0" width="57.0" height="4.5">[QyRelatorio.EMAIL]</text>)"
        R"(<text size="7" left="1.0" top="31.0" width="22" height="4.5" bold="1">Telefone:</text>)"
        R"(<text size="8" left="23.0" top="31.0" width="27.0" height="4.5">[QyRelatorio.TELEFONE]</text>)"
        R"(<text size="7" left="51.0" top="31.0" width="22" height="4.5" bold="1">Fax:</text>)"
        R"(<text size="8" left="73.0" top="31.0" width="17.0" height="4.5">[QyRelatorio.FAX]</text>)"
        R"(<text size="7" left="91.0" top="31.0" width="22" height="4.5" bold="1">Contato:</text>)"
        R"(<text size="8" left="113.0" top="31.0" width="32.0" height="4.5">[QyRelatorio.CONTATO]</text>)"
        R"(<text size="7" left="146.0" top="31.0" width="22" height="4.5" bold="1">Celular:</text>)"
        R"(<text size="8" left="168.0" top="31.0" width="22.0" height="4.5">[QyRelatorio.CELULAR]</text>)"
        R"(<rect left="0" top="0.0" width="190" height="37.0" frame="true"/>)"
        R"(<text size="7" left="1.0" top="40.0" width="28" height="4.5" bold="1">[IIF(((QyRelatorio.TIPO_PESSOA = 'F') or (QyRelatorio.TIPO_PESSOA = 'M')), 'Data Nasc.:', 'Data Fund.:')]</text>)"
        R"(<text size="8" left="29.0" top="40.0" width="26.0" height="4.5">[FormatDateTime('dd/mm/yyyy', QyRelatorio.DATA_NASCIMENTO)]</text>)"
        R"(<text size="7" left="56.0" top="40.0" width="22" height="4.5" bold="1">Nacionalidade:</text>)"
        R"(<text size="8" left="78.0" top="40.0" width="42.0" height="4.5">[QyRelatorio.NACIONALIDADE]</text>)"
        R"(<text size="7" left="121.0" top="40.0" width="22" height="4.5" bold="1">Naturalidade:</text>)"
        R"(<text size="8" left="143.0" top="40.0" width="47.0" height="4.5">[QyRelatorio.LOCAL_NASCIMENTO]</text>)"
        R"(<text size="7" left="1.0" top="45.0" width="22" height="4.5" bold="1">Filiação:</text>)"
        R"(<text size="8" left="23.0" top="45.0" width="167.0" height="4.5">[QyRelatorio.FILIACAO]</text>)"
        R"(<text size="7" left="1.0" top="50.0" width="22" height="4.5" bold="1">Estado Civil:</text>)"
        R"(<text size="8" left="23.0" top="50.0" width="167.0" height="4.5">[IIF(QyRelatorio.ESTADO_CIVIL = 'S', 'Solteiro', IIF(QyRelatorio.ESTADO_CIVIL = 'C', 'Casado', IIF(QyRelatorio.ESTADO_CIVIL = 'D', 'Desquitado', IIF(QyRelatorio.ESTADO_CIVIL = 'V', 'Viúvo', ''))))]</text>)"
        R"(<rect left="0" top="39.0" width="190" height="17.0" frame="true"/>)"
        R"(<text size="7" left="1.0" top="59.0" width="34" height="4.5" bold="1">Empresa onde Trabalha:</text>)"
        R"(<text size="8" left="35.0" top="59.0" width="85.0" height="4.5">[QyRelatorio.EMPNOME]</text>)"
        R"(<text size="7" left="121.0" top="59.0" width="22" height="4.5" bold="1">Cargo:</text>)"
        R"(<text size="8" left="143.0" top="59.0" width="47.0" height="4.5">[QyRelatorio.EMPCARGO]</text>)"
        R"(<text size="7" left="1.0" top="64.0" width="22" height="4.5" bold="1">Endereço:</text>)"
        R"(<text size="8" left="23.0" top="64.0" width="167.0" height="4.5">[QyRelatorio.EMPENDERECO]</text>)"
        R"(<text size="7" left="1.0" top="69.0" width="22" height="4.5" bold="1">Cidade:</text>)"
        R"(<text size="8" left="23.0" top="69.0" width="77.0" height="4.5">[QyRelatorio.EMPCIDADE]</text>)"
        R"(<text size="7" left="101.0" top="69.0" width="22" height="4.5" bold="1">UF:</text>)"
        R"(<text size="8" left="123.0" top="69.0" width="7.0" height="4.5">[QyRelatorio.EMPUF]</text>)"
        R"(<text size="7" left="131.0" top="69.0" width="22" height="4.5" bold="1">Telefone:</text>)"
        R"(<text size="8" left="153.0" top="69.0" width="37.0" height="4.5">[QyRelatorio.EMPTELEFONE]</text>)"
        R"(<text size="7" left="1.0" top="74.0" width="34" height="4.5" bold="1">Data da Admissão:</text>)"
        R"(<text size="8" left="35.0" top="74.0" width="35.0" height="4.5">[FormatDateTime('dd/mm/yyyy', QyRelatorio.EMPDATAADM)]</text>)"
        R"(<text size="7" left="71.0" top="74.0" width="34" height="4.5" bold="1">Salário Atual R$:</text>)"
        R"(<text size="8" left="105.0" top="74.0" width="85.0" height="4.5">[FormatFloat('###,###,##0.00', QyRelatorio.EMPSALARIO)]</text>)"
        R"(<text size="7" left="1.0" top="79.0" width="22" height="4.5" bold="1">Observações:</text>)"
        R"(<text size="8" left="23.0" top="79.0" width="167.0" height="4.5">[QyRelatorio.OBSERVACOES]</text>)"
        R"(<rect left="0" top="58.0" width="190" height="27.0" frame="true"/>)"
        R"(<text size="7" left="1.0" top="88.0" width="34" height="4.5" bold="1">Nome do Cônjuge:</text>)"
        R"(<text size="8" left="35.0" top="88.0" width="155.0" height="4.5">[QyRelatorio.CONJNOME]</text>)"
        R"(<text size="7" left="1.0" top="93.0" width="34" height="4.5" bold="1">CPF:</text>)"
        R"(<text size="8" left="35.0" top="93.0" width="25.0" height="4.5">[QyRelatorio.CONJCPF]</text>)"
        R"(<text size="7" left="61.0" top="93.0" width="22" height="4.5" bold="1">RG:</text>)"
        R"(<text size="8" left="83.0" top="93.0" width="37.0" height="4.5">[QyRelatorio.CONJRG]</text>)"
        R"(<text size="7" left="121.0" top="93.0" width="22" height="4.5" bold="1">Data Nasc.:</text>)"
        R"(<text size="8" left="143.0" top="93.0" width="47.0" height="4.5">[FormatDateTime('dd/mm/yyyy', QyRelatorio.CONJDATANASC)]</text>)"
        R"(<text size="7" left="1.0" top="98.0" width="34" height="4.5" bold="1">Empresa onde Trabalha:</text>)"
        R"(<text size="8" left="35.0" top="98.0" width="155.0" height="4.5">[QyRelatorio.CONJEMPNOME]</text>)"
        R"(<text size="7" left="1.0" top="103.0" width="22" height="4.5" bold="1">Endereço:</text>)"
        R"(<text size="8" left="23.0" top="103.0" width="167.0" height="4.5">[QyRelatorio.CONJEMPENDERECO]</text>)"
        R"(<text size="7" left="1.0" top="108.0" width="22" height="4.5" bold="1">CEP:</text>)"
        R"(<text size="8" left="23.0" top="108.0" width="22.0" height="4.5">[QyRelatorio.CONJEMPCEP]</text>)"
        R"(<text size="7" left="46.0" top="108.0" width="22" height="4.5" bold="1">Cidade:</text>)"
        R"(<text size="8" left="68.0" top="108.0" width="67.0" height="4.5">[QyRelatorio.CONJEMPCIDADE]</text>)"
        R"(<text size="7" left="136.0" top="108.0" width="22" height="4.5" bold="1">UF:</text>)"
        R"(<text size="8" left="158.0" top="108.0" width="5.0" height="4.5">[QyRelatorio.CONJEMPUF]</text>)"
        R"(<text size="7" left="161.0" top="108.0" width="22" height="4.5" bold="1">Telefone:</text>)"
        R"(<text size="8" left="183.0" top="108.0" width="7.0" height="4.5">[QyRelatorio.CONJEMPTELEFONE]</text>)"
        R"(<text size="7" left="1.0" top="113.0" width="34" height="4.5" bold="1">Salário Atual R$:</text>)"
        R"(<text size="8" left="35.0" top="113.0" width="155.0" height="4.5">[FormatFloat('###,###,##0.00', QyRelatorio.CONJEMPSALARIO)]</text>)"
        R"(<rect left="0" top="87.0" width="190" height="32.0" frame="true"/>)"
        R"(<text size="7" left="1.0" top="122.0" width="22" height="4.5" bold="1">Referências</text>)"
        R"(<text size="8" left="23.0" top="122.0" width="167.0" height="4.5">[QyRelatorio.REFERENCIAS]</text>)"
        R"(<rect left="0" top="121.0" width="190" height="7.0" frame="true"/>)"
        R"(<text size="7" left="1.0" top="131.0" width="34" height="4.5" bold="1">Nome do Avalista:</text>)"
        R"(<text size="8" left="35.0" top="131.0" width="115.0" height="4.5">[QyRelatorio.AVALNOME]</text>)"
        R"(<text size="7" left="151.0" top="131.0" width="22" height="4.5" bold="1">Tem ficha:</text>)"
        R"(<text size="8" left="173.0" top="131.0" width="17.0" height="4.5">[IIF(QyRelatorio.AVALISTA_FICHA = 0, '-', FormatFloat('00000', QyRelatorio.AVALISTA_FICHA))]</text>)"
        R"(<text size="7" left="1.0" top="136.0" width="34" height="4.5" bold="1">CPF/CNPJ:</text>)"
        R"(<text size="8" left="35.0" top="136.0" width="60.0" height="4.5">[QyRelatorio.AVALCPFCNPJ]</text>)"
        R"(<text size="7" left="96.0" top="136.0" width="22" height="4.5" bold="1">RG/Insc. Est.:</text>)"
        R"(<text size="8" left="118.0" top="136.0" width="72.0" height="4.5">[QyRelatorio.AVALRGINSCEST]</text>)"
        R"(<text size="7" left="1.0" top="141.0" width="34" height="4.5" bold="1">Data Nasc./Fund.:</text>)"
        R"(<text size="8" left="35.0" top="141.0" width="155.0" height="4.5">[FormatDateTime('dd/mm/yyyy', QyRelatorio.AVALDATANASC)]</text>)"
        R"(<text size="7" left="1.0" top="146.0" width="22" height="4.5" bold="1">Endereço:</text>)"
        R"(<text size="8" left="23.0" top="146.0" width="167.0" height="4.5">[QyRelatorio.AVALENDERECO]</text>)"
        R"(<text size="7" left="1.0" top="151.0" width="22" height="4.5" bold="1">Filiação:</text>)"
        R"(<text size="8" left="23.0" top="151.0" width="167.0" height="4.5">[QyRelatorio.AVALFILIACAO]</text>)"
        R"(<text size="7" left="1.0" top="156.0" width="34" height="4.5" bold="1">Empresa onde Trabalha:</text>)"
        R"(<text size="8" left="35.0" top="156.0" width="85.0" height="4.5">[QyRelatorio.AVALEMPNOME]</text>)"
        R"(<text size="7" left="121.0" top="156.0" width="22" height="4.5" bold="1">Telefone:</text>)"
        R"(<text size="8" left="143.0" top="156.0" width="47.0" height="4.5">[QyRelatorio.AVALEMPTELEFONE]</text>)"
        R"(<rect left="0" top="130.0" width="190" height="32.0" frame="true"/>)";

// Joins three things that have to agree: the query, the band that shows one row of it, and the
// page frame returned by Modelo. The caller sets CLIENTE after construction, since the constructor
// leaves it unset. Captions turn on TIPO_PESSOA: 'F' and 'M' get the personal ones such as CPF,
// and another value falls through to the company ones such as CNPJ.
class TFormREFichaCli : public TFormMRelatorio {
public:
    // The where clause has two ways in. With CLIENTE = 123 the first half matches that client
    // whatever its SITUACAO; with CLIENTE = 0 the second half takes each client whose SITUACAO
    // differs from 'I', and a null SITUACAO is left out because the comparison yields unknown. The
    // left joins keep a client who lacks an address, city or country, with those fields null.
    // AVALISTA_FICHA turns a missing guarantor into 0, which the card prints as '-', while 45
    // prints as 00045.
    explicit TFormREFichaCli(ui::TComponent* AOwner) : TFormMRelatorio(AOwner) {
        SetName("FormREFichaCli");
        SetTitulo("Ficha do Cliente");
        // ENDERECOS.ENDERECO arrives as ENDERECO1: PESSOAS has its own ENDERECO.
        QyRelatorio.SQL().SetText(
            "select CL.*, PE.*, coalesce(CL.AVALISTA, 0) AVALISTA_FICHA, PA.NACIONALIDADE, EN.ENDERECO as ENDERECO1, "
            "EN.BAIRRO, EN.CEP, CI.CIDADE, CI.UF\n"
            "from CLIENTES CL\n"
            "left join PESSOAS PE on (PE.CODIGO = CL.CODIGO)\n"
            "left join PAISES PA on (PA.CODIGO = PE.PAIS_NASCIMENTO)\n"
            "left join ENDERECOS EN on (EN.ID = PE.ENDERECO)\n"
            "left join CIDADES CI on (CI.CODIGO = EN.CIDADE)\n"
            "where (CL.CODIGO = :CLIENTE) or (:CLIENTE = 0 and CL.SITUACAO <> 'I')");
        // The band has to hold the whole card. The last frame starts at 130.0 and is 32.0 high, so
        // it ends at 162.0 and 164.0 leaves a gap of 2.0 before the next card. A row added below
        // the guarantor needs this number raised with it.
        DetailBand1 = {164.0, kFicha};
    }
    // The title and the company on the first page only, the footer after
    // the last card: no page header of its own, the page footer's line and
    // text printed once at the end.
    std::string Modelo() const override {
        // Works on a copy of the base layout as plain text, so the edits below depend on how the
        // base spells its tags. A header or footer that isn't found is passed over and the rest
        // still applies.
        std::string m = TFormMRelatorio::Modelo();
        // The search text ends in a space, so it matches an opening tag that carries attributes
        // and not a bare one. Both ends are looked up before anything is erased, because the erase
        // needs them in the same, unchanged text.
        const auto ph = m.find("<pageheader "), phFim = m.find("</pageheader>");
        // The closing tag is 13 characters long, so phFim + 13 - ph covers the element from its
        // first character to its last. With ph = 100 and phFim = 400 that is 313 characters.
        // Testing both positions for npos keeps a half-found element from being cut at a wrong
        // place.
        if (ph != std::string::npos && phFim != std::string::npos) m.erase(ph, phFim + 13 - ph);
        // The footer is searched after the header is gone, since that erase shifts what follows
        // and an earlier position would be stale.
        const auto pf = m.find("<pagefooter "), pfFim = m.find("</pagefooter>");
        if (pf != std::string::npos && pfFim != std::string::npos) {
            // The footer is copied before it is erased; its size then gives the exact length to
            // cut.
            std::string rodape = m.substr(pf, pfFim + 13 - pf);
            m.erase(pf, rodape.size());
            // Swaps the 11 characters of the opening bracket and tag name and keeps the space and
            // attributes after them, so a footer with height="8" becomes a summary with
            // height="8".
            rodape.replace(0, 11, "<summary");
            // The size is read again here because the opening tag has just become 3 characters
            // shorter; counting 13 back from the new end still lands on the closing tag.
            rodape.replace(rodape.size() - 13, 13, "</summary>");
            // The position of the report's closing tag is looked up after the footer has been cut,
            // so it fits the text being changed. The base layout has to contain that tag: insert
            // throws std::out_of_range when given npos.
            m.insert(m.find("</report>"), rodape);
        }
        return m;
    }
};

}  // namespace

// Builds the form with one filter and then applies the defaults. The filter has to exist before
// NovaSelecao runs, because that method uses the pointer without a test. The call from a
// constructor reaches this class's NovaSelecao, even if a further derived class overrides it.
TFormSEFichaCli::TFormSEFichaCli(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    SetName("FormSEFichaCli");
    SetCaption("Ficha do Cliente");
    SetClientWidth(560);
    SetClientHeight(150);
    frameFiltroCliente = ColocarFrame<TFrameFiltroCliente>(SbSelecao, this, "frameFiltroCliente", 8, 8);
    frameFiltroCliente->SetCaption("Cliente");
    // Goes with the query's first condition: a client picked by code is printed even with SITUACAO
    // 'I', so the filter may offer inactive ones too. With code 0 they are still left out.
    frameFiltroCliente->SetMostrarInativos(true);
    NovaSelecao();
}

// Runs from the constructor as well as through the base's virtual method, so it has to work while
// the form is still being built. CanFocus covers that case: a control that can't take the focus
// yet is passed over.
void TFormSEFichaCli::NovaSelecao() {
    frameFiltroCliente->Limpar();
    TFormMSelecRel::NovaSelecao();
    if (frameFiltroCliente->CanFocus()) frameFiltroCliente->SetFocus();
}

// Runs the report through nested callbacks: ExecutarRelatorio hands the first one the choice
// between preview and printing, and ExecutarLayout gives the second the report form, so that its
// parameter can be set. Both lambdas capture by reference, so they must not be kept and called
// after this method returns.
void TFormSEFichaCli::VisualizaImprime(ui::TObject* Sender) {
    ExecutarRelatorio(Sender, [&](bool visualizar) {
        // A new report form is created for each run, with this form as its owner, so no parameter
        // is left over from an earlier one. The name CLIENTE has to match :CLIENTE in the SQL,
        // where both conditions use the one value set here.
        ExecutarLayout(ui::New<TFormREFichaCli>(this), visualizar,
                       [&](TFormMRelatorio& r) { r.SetParamInteger("CLIENTE", frameFiltroCliente->GetCodigo()); });
    });
    TFormMSelecRel::VisualizaImprime(Sender);
}

}  // namespace quarv
