#pragma once
// Model fixtures of the NF-e writer's tests and benchmark, and the signing of
// a written note the way the NF-e component does it (write, canonicalise
// infNFe once, sign, write again with the signature).
#include <span>
#include <string>

#include "fiscal/nfe/pcnNFe.h"
#include "fiscal/nfe/pcnNFeW.h"
#include "platform/xml/Certificate.h"

namespace quarv::teste {

// An NF-e (model 55, layout 4.00, production, SP issuer) without items.
void PreencherNFeBase(TNFe& nfe, int modelo = 55);
// Appends a product item numbered after the last one; the ICMS group is chosen
// by cst (regime normal) or csosn (Simples Nacional issuers).
TDetCollectionItem& AdicionarItem(TNFe& nfe, TpcnCSTIcms cst = cst00, TpcnCSOSNIcms csosn = csosn102);
// Moves the note's emission to dEmi, its instalments' due dates by as many
// days: a note of the fixture issued now keeps its instalments after it.
void EmitirEm(TNFe& nfe, rtl::TDateTime dEmi);
// Fills the totals from the items (vProd, vBC, vICMS, vPIS, vCOFINS, vNF).
void Totalizar(TNFe& nfe);

void NotaUmItem(TNFe& nfe);
// 50 items cycling through the CSTs (regime normal) or the CSOSNs (Simples
// Nacional), plus the single-phase fuel CSTs.
void NotaCinquentaItens(TNFe& nfe, bool simplesNacional = false);
// NFC-e (model 65) with two payments, a card and change.
void NotaNFCe(TNFe& nfe);
void NotaExportacao(TNFe& nfe);
void NotaCombustivel(TNFe& nfe);
void NotaImportacao(TNFe& nfe);

// Every model note above, by name.
struct TFixtureNFe {
    const char* Nome;
    void (*Preencher)(TNFe&);
};
std::span<const TFixtureNFe> FixturesNFe();

// The NFC-e supplement as the component would fill it (QR-code and address).
void PreencherSupl(TNFe& nfe);

// Writes, signs and writes again: the signed XML. The note's signature fields
// hold the values afterwards. For an NFC-e the supplement is filled before the
// second writing.
std::string AssinarNota(TNFe& nfe, TNFeW& writer, const xml::TCertificado& certificado);

}  // namespace quarv::teste
