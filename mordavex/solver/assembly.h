#pragma once
// Stiffness assembly of a stage and the support reactions of a solved load type.
#include "mordavex/solver/analysis_model.h"
#include "mordavex/solver/skyline.h"

namespace molva::mordavex {

// End fixity factors of an element from its two end codes (1 fixed, 0 hinged).
struct EndFixity {
    double axial, shear, bending, rotation, carryOver;  // fa, fs (12EI/L3), fm (6EI/L2), fr (4EI/L), fc (2EI/L)
    double rotationI, rotationJ;                        // rI, rJ
};
EndFixity endFixity(int endCodeI, int endCodeJ);

// The modulus factor of element e: the stored modulus of material record e for a cable
// (e <= cable count), else 1.
double modulusFactor(const AnalysisModel& model, int e);

// Adds every element active in model.stageNumber into the profile (which the caller has
// cleared), puts 1E50 on every diagonal smaller than 1E-12 and on the freedom of every active
// support. From row `fromRow` on only: the rows before it are left as they are (each entry
// assembled takes the same terms in the same order either way).
void AssembleStiffness(const AnalysisModel& model, SkylineStore& store, int fromRow = 1);

// The stage stiffness assembled and factorised over first..last (AssembleStiffness on a cleared
// profile, SolveSkyline mode 1), unless the store already holds the factorisation of the same
// stiffness over the same range: when everything the assembly reads is bit for bit what the
// store's factorisation was assembled from, the store is left as it is (a skipped factorisation);
// when what changed reaches only rows from some row on, the rows before its block of rows keep
// their factorisation and the rest is assembled and factorised again, to the same bits.
// A reordered store that meets a pivot it cannot use reports the failure the user's order meets.
void AssembleAndFactorise(const AnalysisModel& model, SkylineStore& store, int first, int last);

// Adds the reactions of one solved load type to the model's support reaction table: the
// penalty spring force for load types 1, 3, 5, 6 and 7; the end forces of the active elements
// at the support's node for load types 2 and 4.
void ComputeSupportReactions(AnalysisModel& model, const SkylineStore& store, const EndForceTables& loadType,
                             int loadTypeNumber);

}  // namespace molva::mordavex
